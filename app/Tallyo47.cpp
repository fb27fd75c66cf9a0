// The entry point: create the application and its window, run until the window closes.
#include "CommandLine.h"
#include "Unit1.h"
#include "Usage.h"
#include "vcl/Dialogs.h"
#include "winapi.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  // Asked from a terminal, before there is any window or display.
  if (AsksForHelp(commandLine)) return ShowMessage(u"Tallyo_47", UsageText()), 0;
  if (AsksForVersion(commandLine)) return ShowMessage(u"Tallyo_47", VersionText()), 0;
  try {
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->Title = u"Tallyo_47";
    Application->CreateForm(Form1);
    Form1->Kiosk = AsksForKiosk(commandLine);
    if (Form1->Kiosk || AsksForFullScreen(commandLine)) Form1->SetFullScreen(true);
    if (const std::optional<PracticeRange> range = AsksForPractice(commandLine)) Form1->StartPractice(*range);
    Application->Run();
  } catch (const Exception& error) {
    Application->ShowException(&error);
    return 1;  // the program failed; the box has said why
  } catch (...) {
    const Exception unnamed(u"");
    Application->ShowException(&unnamed);
    return 1;
  }
  return 0;
}
