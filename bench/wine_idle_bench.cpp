// Idle cost of a Windows program under Wine, alone and with a screen reader: our MSAA client
// having read the whole tree (so OLE is up and the window's object handed out) and listening for
// focus events out of process, as a reader waits for the next key. The program's process (every
// thread, Wine's own among them) right after the greeting and again once the quiet spell (30 s)
// is over, on the desktop set-up, in the prefix WINEPREFIX names.
//   WINEPREFIX=... wine_idle_bench wine:PROGRAM.exe [SECONDS=10]
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "common.h"
#include "desktop.h"
#include "idle_report.h"
#include "target.h"

namespace {

std::string client_for(const std::string& program) {
  return std::string(e2e::kWineScheme) +
         (e2e::runs_as_32_bit_windows(program) ? TALLYO_MSAA_CLIENT_I686 : TALLYO_MSAA_CLIENT_X86_64);
}

void measure(const std::string& program, bool reader, int seconds) {
  bench::Desktop desktop;
  e2e::TempDir tmp;
  e2e::App app(desktop.x(), desktop.env(), {}, program);
  app.wait_for_window();
  const auto shown = bench::Clock::now();
  std::unique_ptr<e2e::Process> client;
  if (reader) {
    e2e::Launch launch = e2e::launch_command(client_for(program), {"tree", "listen", "1000", "600000"});
    for (const auto& [k, v] : desktop.env()) launch.env[k] = v;
    launch.env["DISPLAY"] = desktop.x().name();
    const auto out = tmp.path() / "client.out";
    client = std::make_unique<e2e::Process>(launch.argv, launch.env, out, tmp.path() / "client.err");
    if (!e2e::wait_until([&] { return bench::read_text(out.string()).find("listening") != std::string::npos; },
                         e2e::Ms(60000), e2e::Ms(50)))
      std::fprintf(stderr, "wine_idle_bench: the MSAA client never listened\n");
  }
  // The greeting lasts about 1.2 s; the device is let go 30 s after it ends.
  const auto since_shown = [&] { return bench::ms_between(shown, bench::Clock::now()); };
  bench::sleep_ms(std::max(0.0, 2500 - since_shown()));
  const std::string who = reader ? "with a reader listening" : "no reader             ";
  bench::idle_report(app.pid(), who + "  after the greeting", seconds);
  bench::sleep_ms(std::max(0.0, 33000 - since_shown()));
  bench::idle_report(app.pid(), who + "  quiet spell over  ", seconds);
  app.request_close();
  app.wait_exit(e2e::Ms(20000));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = bench::program(argc, argv);
  const int seconds = bench::number(argc, argv, 10);
  std::printf("wine_idle_bench: %s, %d s idle, desktop set-up, pointer off the window\n", program.c_str(), seconds);
  for (bool reader : {false, true}) measure(program, reader, seconds);
}
