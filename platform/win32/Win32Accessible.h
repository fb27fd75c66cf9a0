// What a screen reader sees of the main window through MSAA: the window's client object over the
// form's latest accessible tree, its nodes as simple elements (child ids 1..N). Readers ask
// through WM_GETOBJECT; their actions and focus requests come back to the window's own thread as a
// posted message, so the form never runs inside a reader's call.
#pragma once

#include <windows.h>

#include "Win32State.h"

namespace win32 {

// Posted to the main window: wParam an AccessibleRequest, lParam the node.
constexpr UINT AccessibleRequestMessage = WM_APP + 1;
enum class AccessibleRequest : WPARAM { Action = 1, Focus = 2 };

// The answer to WM_GETOBJECT: the client object for OBJID_CLIENT, made (and OLE started) when a
// reader first asks; DefWindowProc's for anything else.
LRESULT AnswerGetObject(Win32MainWindow& main, WPARAM wParam, LPARAM lParam);
// Keeps the tree the reader is answered from; a newly focused node is announced to readers.
void TakeAccessibleTree(Win32MainWindow& main, const backend::AccessibleTree& tree);
// Hands a posted request to the form.
void DeliverAccessibleRequest(Win32MainWindow& main, WPARAM request, LPARAM node);
// The window is going: readers still holding the object get "not connected" from now on.
void DisconnectAccessible(Win32MainWindow& main);
// Ends OLE if a reader made us start it.
void EndAccessibility();

}  // namespace win32
