#pragma once
// The dialog components a window owns (OpenDlg, SaveDlg, ExportDlg, ColorDialog, ...): non-visual
// components holding the dialog's settings as published properties, so that the translation components
// can set Title and Filter by name, and running the dialog through the dialog service when executed.
// FileName is the dialog's memory of the last chosen file, as the windows use it.

#include "ui/ComponentOwner.h"
#include "ui/DialogFiles.h"
#include "ui/DialogService.h"

#include <QObject>
#include <QString>

#include <utility>

class QWidget;

class TOpenDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TOpenDialog")
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(int FilterIndex READ FilterIndex WRITE SetFilterIndex)
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)

public:
    TOpenDialog(TComponentOwner* owner, const QString& name, QObject* parent = nullptr);

    QString Title() const { return m_request.Title; }
    void SetTitle(const QString& title) { m_request.Title = title; }
    QString Filter() const { return m_request.Filter; }
    void SetFilter(const QString& filter) { m_request.Filter = filter; }
    int FilterIndex() const { return m_request.FilterIndex; }
    void SetFilterIndex(int index) { m_request.FilterIndex = index; }
    QString DefaultExt() const { return m_request.DefaultExt; }
    void SetDefaultExt(const QString& ext) { m_request.DefaultExt = ext; }
    QString InitialDir() const { return m_request.InitialDir; }
    void SetInitialDir(const QString& dir) { m_request.InitialDir = dir; }
    QString FileName() const { return m_request.FileName; }
    void SetFileName(const QString& fileName) { m_request.FileName = fileName; }
    // TFileDialogOption flags.
    int Options() const { return m_request.Options; }
    void SetOptions(int options) { m_request.Options = options; }

    // The program's check of each name the user chooses, before the question whether to replace an
    // existing file (ExecuteFileDialog); none by default.
    void SetOnCanClose(TFileNameCheck check) { m_canClose = std::move(check); }

    // Shows the dialog; on acceptance FileName and FilterIndex hold the user's choice.
    bool Execute(QWidget* parent = nullptr);

protected:
    TOpenDialog(TComponentOwner* owner, const QString& name, QObject* parent, TFileDialogKind kind);

private:
    TFileDialogKind m_kind;
    TFileDialogRequest m_request;
    TFileNameCheck m_canClose;
};

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSaveDialog")

public:
    TSaveDialog(TComponentOwner* owner, const QString& name, QObject* parent = nullptr);
};

class TColorDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TColorDialog")
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    TColorDialog(TComponentOwner* owner, const QString& name, QObject* parent = nullptr);

    // red + 256 * green + 65536 * blue
    int Color() const { return m_color; }
    void SetColor(int color) { m_color = color; }

    // Opens on Color; on acceptance Color holds the chosen colour.
    bool Execute(QWidget* parent = nullptr);

private:
    int m_color = 0;
};

class TPrinterSetupDialog : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TPrinterSetupDialog")

public:
    TPrinterSetupDialog(TComponentOwner* owner, const QString& name, QObject* parent = nullptr);

    // The set-up dialog over the program's printer (PrinterService); false when cancelled.
    bool Execute(QWidget* parent = nullptr);
};
