#pragma once
// The pages that are one text each, their components named as the window's translation data names them,
// and the functions that build them: the record as text ("Table"), the log ("LogTab") and the console
// ("ConsoleTab").

class TComponentOwner;
class TMemo;
class TRecordView;
class TRichEdit;
class TTabSheet;

struct RecordPageControls {
    TRecordView* Memo = nullptr;
};

struct LogPageControls {
    TRichEdit* LogMemo = nullptr; // read-only, no line wrap
};

struct ConsolePageControls {
    TMemo* edConsole = nullptr;
};

// Each builds its page's text on the sheet `page`, owned by `owner`, filling the page.
RecordPageControls BuildRecordPageControls(TComponentOwner* owner, TTabSheet* page);
LogPageControls BuildLogPageControls(TComponentOwner* owner, TTabSheet* page);
ConsolePageControls BuildConsolePageControls(TComponentOwner* owner, TTabSheet* page);
