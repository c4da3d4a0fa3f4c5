/*
 * Builds the report stream editor: a description field, an available list and a selected list of
 * StreamList widgets, move buttons, and a hidden options panel for one report at a time. In
 * single-league mode each selected row carries a stream line, a kind plus option text, built from
 * the reports screen's current settings. In multi-league mode each row carries the path of a
 * league stream. Drags inside and between the lists are encoded as list name plus row and handed
 * back to StreamsScreen::RowDropped, which turns them into an add, a move or a remove. OK writes
 * the selected rows through Save.
 */
#include "reports/ui/streams_screen.h"

#include "league/league.h"
#include "program/session.h"
#include "reports/report_catalogue.h"
#include "reports/ui/report_option_pages.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Private drag format. It is the only format offered by mimeTypes and the only one accepted on
// enter, move and drop, so drags from other widgets are ignored.
const QString kRowMime = QStringLiteral("application/x-kvl-stream-row");

// Catalogue display name of a kind with its padding trimmed; an unknown kind gives an empty string
// rather than failing.
QString KindName(int kind) {
    const ReportCatalogueEntry* entry = CatalogueEntry(kind);
    return entry ? QString::fromLatin1(entry->Name).trimmed() : QString();
}

} // namespace

// Both lists drag and drop with the copy action, so Qt never removes a source row itself; every
// change to the rows is made by the screen after RowDropped. Single selection keeps a drag to one
// row, which mimeData relies on.
StreamList::StreamList(const QString& objectName, QWidget* parent) : QListWidget(parent) {
    setObjectName(objectName);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// The payload is the list's object name and the row joined by a newline, e.g. "lstAvailable\n3".
// dropEvent splits it back, and the screen tells the two lists apart by that name.
QMimeData* StreamList::DragData(int row) const {
    auto* data = new QMimeData;
    data->setData(kRowMime, (objectName() + u'\n' + QString::number(row)).toUtf8());
    return data;
}

QStringList StreamList::mimeTypes() const {
    return {kRowMime};
}

// Only the first dragged item is encoded, and with single selection there is at most one. An empty
// selection returns null, so no payload is built.
QMimeData* StreamList::mimeData(const QList<QListWidgetItem*>& items) const {
    return items.isEmpty() ? nullptr : DragData(row(items.front()));
}

void StreamList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kRowMime)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// The action is forced to copy while moving as well as on drop, so a drag between or within the
// lists never turns into a move.
void StreamList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kRowMime)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// A payload that does not split into exactly two parts with a numeric row is refused. The target
// is the row under the cursor, or -1 when the drop lands below the last row, which the screen
// treats as append.
void StreamList::dropEvent(QDropEvent* event) {
    const QStringList parts = QString::fromUtf8(event->mimeData()->data(kRowMime)).split(u'\n');
    bool ok = false;
    const int sourceRow = parts.value(1).toInt(&ok);
    if (parts.size() != 2 || !ok) {
        event->ignore();
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    // The rows stay where they are; the screen moves what the drop means.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT RowDropped(parts.at(0), sourceRow, at.isValid() ? at.row() : -1);
}

// Lays out the name row above a row holding the available list, the move buttons, the selected
// list and the options panel side by side.
StreamsScreen::StreamsScreen(ScreenContext context, Session& session,
                             const QString& leagueFolderPath, bool multiLeague,
                             const QString& existingPath, const StreamReportSettings& current,
                             QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("Streams"),
                 QStringLiteral("Report Stream Maintenance"), parent),
      session_(session), leagueFolderPath_(leagueFolderPath), multi_(multiLeague),
      existingPath_(existingPath), current_(current) {
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Report Stream Description"), this));
    name_ = NamedLineEdit(this, QStringLiteral("txtName"), 100);
    SetHelpText(name_, QStringLiteral("The name the report stream is listed by."));
    // Only user edits mark the screen changed. Load fills the field with setText, which does not
    // emit textEdited, so opening a stream is not counted as a change.
    connect(name_, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    nameRow->addWidget(name_, 1);
    Body()->addLayout(nameRow);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* availableLabel = new QLabel(
        multi_ ? QStringLiteral("Available Streams") : QStringLiteral("Available Reports"), this);
    availableLabel->setObjectName(QStringLiteral("lblAvailable"));
    available_ = new StreamList(QStringLiteral("lstAvailable"), this);
    ApplyListAppearance(available_);
    SetHelpText(available_, QStringLiteral("Drag a report to the selected list, or double-click "
                                           "it, to add it to the report stream."));
    left->addWidget(availableLabel);
    left->addWidget(available_, 1);
    lists->addLayout(left, 1);

    auto* middle = new QVBoxLayout;
    auto* up = new QPushButton(QStringLiteral("Move Up"), this);
    up->setObjectName(QStringLiteral("cmdMoveUp"));
    auto* down = new QPushButton(QStringLiteral("Move Down"), this);
    down->setObjectName(QStringLiteral("cmdMoveDown"));
    middle->addStretch();
    middle->addWidget(up);
    middle->addWidget(down);
    middle->addStretch();
    lists->addLayout(middle);

    auto* right = new QVBoxLayout;
    auto* selectedLabel = new QLabel(
        multi_ ? QStringLiteral("Selected Streams") : QStringLiteral("Selected Reports"), this);
    selectedLabel->setObjectName(QStringLiteral("lblSelected"));
    selected_ = new StreamList(QStringLiteral("lstSelected"), this);
    ApplyListAppearance(selected_);
    // The custom policy sends right clicks to the customContextMenuRequested handler below, which
    // opens the options panel instead of a menu.
    selected_->setContextMenuPolicy(Qt::CustomContextMenu);
    SetHelpText(selected_, QStringLiteral("Drag a report back to the available list to remove it; "
                                          "right-click it to set its options."));
    right->addWidget(selectedLabel);
    right->addWidget(selected_, 1);
    lists->addLayout(right, 1);
    lists->addWidget(BuildOptionsPanel());
    Body()->addLayout(lists, 1);

    // A double click appends, because AddAvailable's position defaults to -1.
    connect(available_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { AddAvailable(available_->row(item)); });
    // Both lists report to the same slot; RowDropped uses sender() to learn which list was the
    // drop target.
    connect(available_, &StreamList::RowDropped, this, &StreamsScreen::RowDropped);
    connect(selected_, &StreamList::RowDropped, this, &StreamsScreen::RowDropped);
    // A right click on empty space below the rows does nothing.
    connect(selected_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex at = selected_->indexAt(pos);
        if (at.isValid()) {
            ShowOptionsOf(at.row());
        }
    });
    connect(up, &QPushButton::clicked, this, [this] { MoveBy(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveBy(1); });

    AddOkCancel([this] { return Save(); }, true);
    // FillAvailable must run before Load. Load builds each selected row's text through ItemText,
    // which in multi-league mode searches the leagueStreams_ list that FillAvailable fills.
    FillAvailable();
    Load(existingPath);
}

// Builds one stacked page per kind in ReportOptionPages::Kinds except kind 10. The panel starts
// hidden, and its OK and Cancel buttons commit or discard the edit of the single row named by
// optionsRow_.
QWidget* StreamsScreen::BuildOptionsPanel() {
    options_ = new QGroupBox(QStringLiteral("Report Options"), this);
    options_->setObjectName(QStringLiteral("fraOptions"));
    auto* layout = new QVBoxLayout(options_);
    pages_ = new QStackedWidget(options_);
    layout->addWidget(pages_, 1);
    for (const int kind : ReportOptionPages::Kinds) {
        // Free agents take their options from the reports screen's tab.
        if (kind != 10) {
            pages_->addWidget(optionPages_.BuildPage(kind, pages_));
        }
    }

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), options_);
    ok->setObjectName(QStringLiteral("cmdOptionsOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), options_);
    cancel->setObjectName(QStringLiteral("cmdOptionsCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &StreamsScreen::OptionsOk);
    connect(cancel, &QPushButton::clicked, this, &StreamsScreen::CloseOptions);
    options_->hide();
    return options_;
}

// In single-league mode each streamable catalogue kind becomes a row whose user data is the int
// kind. In multi-league mode each stream from AllLeagueStreams becomes a row whose data is its
// path, and the list is kept in leagueStreams_ for ItemText. AddAvailable reads the data back as
// an int or a string to match.
void StreamsScreen::FillAvailable() {
    available_->clear();
    if (!multi_) {
        for (const ReportCatalogueEntry& e : ReportCatalogue()) {
            if (IsStreamableKind(e.Kind)) {
                auto* item = new QListWidgetItem(KindName(e.Kind), available_);
                item->setData(Qt::UserRole, e.Kind);
            }
        }
        return;
    }
    leagueStreams_ = AllLeagueStreams(session_);
    for (const StreamListEntry& e : leagueStreams_) {
        auto* item = new QListWidgetItem(ItemText(e.Path), available_);
        item->setData(Qt::UserRole, e.Path);
    }
}

// Single-league data is a stream line, shown by its kind's name. Multi-league data is a path
// looked up in leagueStreams_ and shown as league name, colon, description, e.g. "Eastern:
// Weekly". The folder name is used when the options cannot be read or the name is blank, and a
// path not in the list is shown as the path itself.
QString StreamsScreen::ItemText(const QString& data) const {
    if (!multi_) {
        return KindName(ParseStreamLine(data).Kind);
    }
    for (const StreamListEntry& e : leagueStreams_) {
        if (e.Path == data) {
            const std::optional<LeagueOptions> options = ReadLeagueOptionsForDisplay(
                LeagueFolderPath(session_, e.LeagueFolder), session_.Errors());
            const QString league = options && !options->LeagueName.trimmed().isEmpty()
                                       ? options->LeagueName.trimmed()
                                       : e.LeagueFolder;
            return league + QStringLiteral(": ") + e.Description;
        }
    }
    return data;
}

// The item is made without a list; inserting it afterwards gives the list ownership.
QListWidgetItem* StreamsScreen::NewSelectedItem(const QString& text, const QString& data) const {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    return item;
}

// A new stream gets export defaults made from the base folder: the program folder for multi-league
// streams, otherwise the league folder. A read file replaces them with its own. An unreadable file
// is reported and the screen stays empty.
void StreamsScreen::Load(const QString& existingPath) {
    const QString base = multi_ ? session_.ProgramFolder : leagueFolderPath_;
    exportDefaults_ = NewStreamExportDefaults(base);
    if (existingPath.isEmpty()) {
        return;
    }
    QString why;
    const std::optional<ReportStream> stream = ReadReportStream(existingPath, &why);
    if (!stream) {
        Prompts().Show(why, session_.MessageTitle, MessageIcon::Warning);
        return;
    }
    name_->setText(stream->Description);
    exportDefaults_ = stream->ExportDefaults;
    // Unusable lines are collected and reported together at the end rather than failing the whole
    // load. A multi-league line must resolve to a stream member, whose path becomes the row data.
    // A single-league line must be a streamable kind whose option text applies to a copy of
    // current_, so the check never alters current_; the line itself is kept as the data.
    QStringList leftOut;
    for (const QString& line : stream->Items) {
        QString data = line;
        if (multi_) {
            const std::optional<StreamMember> member = ResolveStreamMember(session_, line);
            if (!member) {
                leftOut << line;
                continue;
            }
            data = member->Path;
        } else {
            const StreamLine parsed = ParseStreamLine(line);
            StreamReportSettings check = current_;
            if (!IsStreamableKind(parsed.Kind) ||
                !ApplyStreamOptionText(parsed.Kind, parsed.OptionText, check)) {
                leftOut << line;
                continue;
            }
        }
        selected_->addItem(NewSelectedItem(ItemText(data), data));
    }
    if (!leftOut.isEmpty()) {
        Prompts().Show(QStringLiteral("These lines of the report stream could not be read and "
                                      "were left out:\n") +
                           leftOut.join(u'\n'),
                       session_.MessageTitle, MessageIcon::Warning);
    }
}

// Stored data of each selected row in list order; Save writes exactly this as the stream's items.
QStringList StreamsScreen::Items() const {
    QStringList items;
    for (int i = 0; i < selected_->count(); ++i) {
        items << selected_->item(i)->data(Qt::UserRole).toString();
    }
    return items;
}

// A single-league row takes its option text from current_ at the moment it is added. The duplicate
// test compares paths in multi-league mode but only kinds in single-league mode, so a second copy
// with other options still asks. A negative or too-large place appends, e.g. at 7 with 3 rows
// inserts at 3. It returns false when the source row is missing or the user declines.
bool StreamsScreen::AddAvailable(int row, int at) {
    QListWidgetItem* source = available_->item(row);
    if (!source) {
        return false;
    }
    QString data;
    if (multi_) {
        data = source->data(Qt::UserRole).toString();
    } else {
        const int kind = source->data(Qt::UserRole).toInt();
        data = FormatStreamLine(kind, StreamOptionText(kind, current_));
    }
    const auto same = [&](const QString& item) {
        return multi_ ? item == data : ParseStreamLine(item).Kind == ParseStreamLine(data).Kind;
    };
    if (std::ranges::any_of(Items(), same) &&
        !Prompts().Confirm(
            QStringLiteral("This report is already in this report stream! Add this report again?"),
            session_.MessageTitle)) {
        return false;
    }
    const int place = at < 0 || at > selected_->count() ? selected_->count() : at;
    selected_->insertItem(place, NewSelectedItem(source->text(), data));
    selected_->setCurrentRow(place);
    MarkChanged();
    return true;
}

// Closing the panel when its own row is removed stops optionsRow_ from naming a deleted row.
// takeItem hands ownership back, hence the delete.
void StreamsScreen::RemoveSelected(int row) {
    if (row < 0 || row >= selected_->count()) {
        return;
    }
    if (row == optionsRow_) {
        CloseOptions();
    }
    delete selected_->takeItem(row);
    MarkChanged();
}

// An out-of-range target moves the row to the end. The panel is closed on any move, because
// optionsRow_ is a row number that the move can shift.
void StreamsScreen::MoveSelected(int row, int to) {
    const int count = selected_->count();
    if (row < 0 || row >= count) {
        return;
    }
    const int target = to < 0 || to >= count ? count - 1 : to;
    if (target == row) {
        return;
    }
    CloseOptions();
    QListWidgetItem* item = selected_->takeItem(row);
    selected_->insertItem(target, item);
    selected_->setCurrentRow(target);
    MarkChanged();
}

// Steps the current row by one, and does nothing when no row is current or the step would leave
// the list.
void StreamsScreen::MoveBy(int step) {
    const int row = selected_->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= selected_->count()) {
        return;
    }
    MoveSelected(row, to);
}

// Available onto selected adds at the drop row, selected onto selected reorders, and selected onto
// available removes. An available row dropped on the available list matches no branch and is
// ignored.
void StreamsScreen::RowDropped(const QString& sourceName, int sourceRow, int targetRow) {
    const bool toSelected = sender() == selected_;
    if (toSelected && sourceName == available_->objectName()) {
        AddAvailable(sourceRow, targetRow);
    } else if (toSelected && sourceName == selected_->objectName()) {
        MoveSelected(sourceRow, targetRow);
    } else if (!toSelected && sourceName == selected_->objectName()) {
        RemoveSelected(sourceRow);
    }
}

// Multi-league rows have no options, so nothing opens for them. The panel starts from current_
// overlaid with the row's option text, so settings not stored in the line keep the reports
// screen's values. The week fields show the PairTransactions pair. optionsRow_ and optionsKind_
// then fix which row OptionsOk writes back to.
void StreamsScreen::ShowOptionsOf(int row) {
    QListWidgetItem* item = selected_->item(row);
    if (!item || multi_) {
        return;
    }
    const StreamLine line = ParseStreamLine(item->data(Qt::UserRole).toString());
    if (line.Kind == 10) {
        Prompts().Show(QStringLiteral("To change these options, change the options on the Free "
                                      "Agents tab, then remove Free Agents from this report "
                                      "stream and "),
                       session_.MessageTitle, MessageIcon::Information);
        return;
    }
    if (!ReportOptionPages::HasPage(line.Kind)) {
        Prompts().Show(QStringLiteral("There are no options to set for the selected report."),
                       session_.MessageTitle, MessageIcon::Information);
        return;
    }
    panel_ = current_;
    ApplyStreamOptionText(line.Kind, line.OptionText, panel_);
    optionPages_.Show(panel_.Options);
    optionPages_.FromWeek(0)->setText(
        QString::number(panel_.Selections.FromWeek[PairTransactions]));
    optionPages_.ToWeek(0)->setText(QString::number(panel_.Selections.ToWeek[PairTransactions]));
    optionsRow_ = row;
    optionsKind_ = line.Kind;
    pages_->setCurrentWidget(optionPages_.Page(line.Kind));
    options_->setTitle(KindName(line.Kind) + QStringLiteral(" Options"));
    options_->show();
}

// When the row has gone, the panel simply closes. The page's values are stored into a copy of
// panel_. For kind 4 with Transactions 1, the weeks must be numbers with 1 <= from <= to <=
// MaxWeeks; e.g. 3 to 2 is refused, focus returns to the from field, and the panel stays open. The
// row is rewritten and marked changed only when the formatted line differs.
void StreamsScreen::OptionsOk() {
    QListWidgetItem* item = selected_->item(optionsRow_);
    if (!item) {
        CloseOptions();
        return;
    }
    StreamReportSettings s = panel_;
    optionPages_.Store(optionsKind_, s.Options);
    if (optionsKind_ == 4 && s.Options.Transactions == 1) {
        const std::optional<int> from = FieldNumber(optionPages_.FromWeek(0));
        const std::optional<int> to = FieldNumber(optionPages_.ToWeek(0));
        if (!from || !to || *from < 1 || *to > MaxWeeks || *to < *from) {
            Prompts().Show(QStringLiteral("Illegal From-To week range!"),
                           QStringLiteral("Invalid Entry"), MessageIcon::Warning);
            optionPages_.FromWeek(0)->setFocus();
            return;
        }
        s.Selections.FromWeek[PairTransactions] = *from;
        s.Selections.ToWeek[PairTransactions] = *to;
    }
    const QString line = FormatStreamLine(optionsKind_, StreamOptionText(optionsKind_, s));
    if (line != item->data(Qt::UserRole).toString()) {
        item->setData(Qt::UserRole, line);
        MarkChanged();
    }
    CloseOptions();
}

// A row and kind of -1 mean that no row is being edited; RemoveSelected compares against
// optionsRow_.
void StreamsScreen::CloseOptions() {
    optionsRow_ = -1;
    optionsKind_ = -1;
    options_->hide();
}

// Writes into the streams folder under the same base that Load used for defaults. On failure the
// message is shown, focus goes to the name field when the result asks for it and otherwise to the
// available list, and false is returned. On success existingPath_ takes the written path, so a
// later save overwrites the same file.
bool StreamsScreen::Save() {
    ReportStream stream;
    stream.Description = name_->text();
    stream.ExportDefaults = exportDefaults_;
    stream.Items = Items();
    const QString base = multi_ ? session_.ProgramFolder : leagueFolderPath_;
    const StreamSaveResult result = SaveReportStream(
        session_, base + u'/' + QString::fromLatin1(StreamFolderName), existingPath_, stream);
    if (!result.Ok) {
        Prompts().Show(result.Message, session_.MessageTitle, MessageIcon::Warning);
        if (result.FocusName) {
            name_->setFocus();
        } else {
            available_->setFocus();
        }
        return false;
    }
    savedPath_ = result.Path;
    existingPath_ = result.Path;
    return true;
}

} // namespace kvl
