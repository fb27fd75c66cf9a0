// The entry point: create the application and its window, run until the window closes.
#include "CommandLine.h"
#include "Unit1.h"
#include "winapi.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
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
