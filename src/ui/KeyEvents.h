#pragma once
// A control's Windows OnKeyDown event over Qt's key presses: the handler sees every key with the modifier
// state before the control handles it, and swallows the key by setting it to 0. (Characters typed into an
// edit are filtered by KeyFilter.h.)

#include <Qt>

#include <functional>

class QWidget;

// key: a Qt::Key value.
using TKeyDownHandler = std::function<void(int& key, Qt::KeyboardModifiers shift)>;

// Set once; the handler lives as long as the control.
void SetOnKeyDown(QWidget* control, TKeyDownHandler handler);

// A window's key preview: the handler sees every key pressed in any control of the window, once, before
// the control does (and may swallow it the same way).
void SetKeyPreview(QWidget* window, TKeyDownHandler handler);
