#pragma once

#include "platform/ui/full_screen.h"
#include "reports/report_streams.h"
#include "reports/ui/report_option_pages.h"

#include <QListWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QStackedWidget;

namespace kvl {

class Session;

// One of the two lists of the stream editor: rows are dragged from one to
// the other (and reordered within the selected list); the drop is handed to
// the screen, which decides what it means.
class StreamList : public QListWidget {
    Q_OBJECT
public:
    StreamList(const QString& objectName, QWidget* parent);
    // What dragging `row` carries.
    QMimeData* DragData(int row) const;

Q_SIGNALS:
    // A row of list `sourceName` dropped before row `targetRow` (-1: at the end).
    void RowDropped(const QString& sourceName, int sourceRow, int targetRow);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// "Report Stream Maintenance": a stream's description and reports (or, for a
// multi-league stream, its league streams) in order.
//
// Controls: txtName, lstAvailable and lstSelected under lblAvailable and
// lblSelected, cmdMoveUp, cmdMoveDown, cmdOK, cmdCancel; the options panel
// fraOptions (shown by a right click on a selected report) with the
// reports-screen controls of that report and cmdOptionsOK, cmdOptionsCancel.
class StreamsScreen : public FullScreen {
    Q_OBJECT
public:
    // A new stream when `existingPath` is empty. `current` is what the
    // reports screen's tabs now show: a report added takes its options from
    // there.
    StreamsScreen(ScreenContext context, Session& session, const QString& leagueFolderPath,
                  bool multiLeague, const QString& existingPath,
                  const StreamReportSettings& current, QWidget* parent = nullptr);

    // The stream file written by OK.
    const QString& SavedPath() const { return savedPath_; }
    // What a double click or a drop on the selected list does: adds the
    // available row (asking first when it is already there) before `at`.
    bool AddAvailable(int row, int at = -1);
    // What dragging a selected row back to the available list does.
    void RemoveSelected(int row);
    void MoveSelected(int row, int to);
    // The right click: the options panel of a selected report.
    void ShowOptionsOf(int row);
    // The selected list as stream lines.
    QStringList Items() const;

private:
    void Load(const QString& existingPath);
    void FillAvailable();
    void RowDropped(const QString& sourceName, int sourceRow, int targetRow);
    void MoveBy(int step);
    bool Save();
    QWidget* BuildOptionsPanel();
    void OptionsOk();
    void CloseOptions();
    QListWidgetItem* NewSelectedItem(const QString& text, const QString& data) const;
    QString ItemText(const QString& data) const;

    Session& session_;
    QString leagueFolderPath_;
    bool multi_;
    QString existingPath_;
    QString exportDefaults_;
    StreamReportSettings current_;
    QString savedPath_;
    QList<StreamListEntry> leagueStreams_;

    QLineEdit* name_;
    StreamList* available_;
    StreamList* selected_;
    QGroupBox* options_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    int optionsRow_ = -1;
    int optionsKind_ = -1;
    StreamReportSettings panel_;
    ReportOptionPages optionPages_{ReportOptionPages::Use::StreamPanel};
};

} // namespace kvl
