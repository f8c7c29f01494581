#pragma once

class wxFrame;
class wxKeyEvent;

// The shortcut keys of a frame's menus go to the menus before the control
// that has the focus. The toolkit offers a key to the focused control first
// and to the menus only when the control leaves it, so a list whose own keys
// move its cursor with Ctrl+P and Ctrl+N kept Print and New from the menus,
// and the canvas, which takes every key, kept them all.

// When the key is the shortcut of an enabled item of the frame's menus (the
// menus' states brought up to date first) and the focus is in the frame but
// not in a text field, runs the item as choosing it in the menu does and
// answers true: the key then goes no further. A text field keeps the keys
// it edits with (Ctrl+C, Ctrl+V), the focused control a key whose item is
// disabled, and the frame keys that are no item's shortcut.
bool RunMenuKey(wxFrame& frame, const wxKeyEvent& key);

// Every key typed in the frame is looked for among its menus' shortcuts
// first (RunMenuKey), before the frame's own key handling and the control's.
void GiveMenuKeysFirst(wxFrame& frame);
