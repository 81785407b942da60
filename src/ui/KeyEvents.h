#pragma once
// The Windows key events of a control, over Qt's key presses: OnKeyDown sees every key with the modifier
// state and swallows it by setting the key to 0; OnKeyPress sees the characters a key types and drops one
// by setting it to 0. Either handler runs before the control's own handling of the key.

#include <QChar>
#include <Qt>

#include <functional>

class QWidget;

// key: a Qt::Key value.
using TKeyDownHandler = std::function<void(int& key, Qt::KeyboardModifiers shift)>;
using TKeyPressHandler = std::function<void(QChar& key)>;

// Each is set once; the handler lives as long as the control.
void SetOnKeyDown(QWidget* control, TKeyDownHandler handler);
// Keys that type no character (arrows, Delete), and Enter, Esc and Tab, which Windows dialogs take before
// the control sees their characters, never reach the handler.
void SetOnKeyPress(QWidget* control, TKeyPressHandler handler);
