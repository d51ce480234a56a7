#pragma once
// What every windowing host makes alike of a new window's options, whatever
// its window system does with them after.

#include "platform/hostapi/Host.h"

namespace platform {

// Throws EHostError for a handle a new window cannot take: none, or one
// `inUse` by a window of the host's.
void CheckNewWindowHandle(WindowHandle w, bool inUse);

// The client area a window gets for `asked`: at least a pixel each way, for
// no window system makes an empty one.
Size UsableClientSize(Size asked);

// Whether the user may resize the window: never a dialog.
bool Resizable(const HostWindowOptions& options);

// The first main window made is the application's: `mainWindow` becomes `w`
// when it is one and there was none.
void NoteMainWindow(WindowHandle& mainWindow, WindowHandle w, const HostWindowOptions& options);

// The window `w` is kept above (its window system's parent or transient
// hint): the one its options name, else for all but a main window the main
// window; none for itself.
WindowHandle OwnerOf(WindowHandle w, const HostWindowOptions& options, WindowHandle mainWindow);

}  // namespace platform
