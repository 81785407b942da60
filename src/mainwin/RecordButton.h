#pragma once
// The record button's two looks: a red dot and "Record" (message 2) while not recording, a dark square and
// "Stop" (message 3) while recording. It keeps one width for both captions, so that the tool bar does
// not shift at every start and stop.

class TToolButton;

void ShowRecordButton(TToolButton& button, bool recording);
