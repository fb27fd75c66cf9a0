// A real main window on the headless backend, created the way the entry point creates it.
#pragma once

#include <gtest/gtest.h>

#include "Recorder.h"
#include "app/Unit1.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::ClearRecords();
    TilesLabelled = false;  // a fresh run of the program
    SoundName.clear();
    Application->CreateForm(Form1);
  }

  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
  }

  // Client coordinates of a tile's centre.
  static int CentreX(const TPanel* tile) { return tile->Left() + tile->Width() / 2; }
  static int CentreY(const TPanel* tile) { return tile->Top() + tile->Height() / 2; }
};

// The main window shown, as the program opens it, with its greeting forgotten.
class ShownMainWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Form1->Show();
    headless::ClearRecords();  // forget the greeting
  }

  static TPanel* Tile(int index) { return Form1->Tiles[index]; }
  static void MoveOver(int index) { Form1->PointerMoved(CentreX(Tile(index)), CentreY(Tile(index))); }
};
