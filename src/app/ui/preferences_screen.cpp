/*
 * Edits the user preferences: wallpaper, how lists look, the focus background colour, the web
 * pages' background picture and sounds. List choices are kept in the copy `sample_` and drawn at
 * once on a sample list; the wallpaper choice is kept in `previewValue_` and shown in `preview_`.
 * Save copies both into the session settings and writes the settings file. The sounds box, the
 * Browse button and a valid background name write the session settings directly, so DiscardChanges
 * puts back the snapshot `opened_` taken when the screen was built. The three group boxes are
 * built first and then placed by the constructor, which finds them by object name.
 */
#include "app/ui/preferences_screen.h"

#include "nfl/nfl_tables.h"
#include "platform/file_store.h"
#include "platform/ui/colour_button.h"
#include "platform/ui/list_appearance.h"
#include "platform/ui/scroll_page.h"
#include "platform/ui/wallpaper_panel.h"
#include "program/session.h"
#include "program/ui/screen_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Buttons 0-7 show the built-in pictures, button 8 is None and button 9 is Custom; kFontSizes are
// the only sizes the font size box lists.
constexpr int kBuiltInWallpapers = 8;
constexpr int kNoneButton = 8;
constexpr int kCustomButton = 9;
constexpr double kFontSizes[] = {8, 10, 12, 14};

const QString kShadingNote = QStringLiteral(
    "Please note that wallpaper works best when the color display is set to 16 bit (Hi Color). "
    "Some wallpaper may not display properly if the color setting is at 256 or less.");

// The list size the screen offers for a stored one: one of its four, else 8.
double OfferedFontSize(double size) {
    // The comparison is exact, so a stored 12 stays 12, while a stored 11 or 12.5 matches nothing
    // and falls through to 8.
    for (const double offered : kFontSizes) {
        if (size == offered) {
            return size;
        }
    }
    return 8;
}

} // namespace

// The snapshot is taken before any control exists, so it holds the settings exactly as they were
// on opening; `previewValue_` starts as the wallpaper in force.
PreferencesScreen::PreferencesScreen(Session& session, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("Preferences"),
                 QStringLiteral("User Preferences"), parent),
      session_(session), opened_(TakeSettingsSnapshot(session, false)),
      sample_(ConventionsOf(session.Settings)), previewValue_(session.Settings.Wallpaper),
      preview_(new WallpaperPanel(this)), teams_(new QComboBox(this)),
      sampleList_(new QTreeWidget(this)), fontSize_(new QComboBox(this)),
      background_(new QLineEdit(this)) {
    // The font size box is filled only with kFontSizes, and BuildListSettings selects its entry
    // with findData, which finds no entry for any other size (for example 9, which becomes 8).
    sample_.ListFontSize = OfferedFontSize(sample_.ListFontSize);
    auto* columns = new QHBoxLayout;
    Body()->addWidget(ScrollPage(columns, this), 1);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // These must run before the findChild calls below; each creates its group box with the object
    // name that is looked up, and a missing name would hand addWidget a null pointer.
    BuildWallpaper();
    BuildListSettings();
    BuildOthers();
    left->addWidget(findChild<QGroupBox*>(QStringLiteral("fraWallpaper")), 1);
    right->addWidget(findChild<QGroupBox*>(QStringLiteral("fraListBox")), 1);
    right->addWidget(findChild<QGroupBox*>(QStringLiteral("fraOther")));

    auto* note = new QLabel(kShadingNote, this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    Body()->addWidget(note);
    // OK runs Save, and a false result from Save (an invalid background file) means the settings
    // were not applied.
    AddOkCancel([this] { return Save(); }, false);
    // Draws the sample list once with the starting settings; later edits redraw it through their
    // own handlers.
    ShowSample();
}

void PreferencesScreen::BuildWallpaper() {
    auto* frame = new QGroupBox(QStringLiteral("Wallpaper"), this);
    frame->setObjectName(QStringLiteral("fraWallpaper"));
    auto* layout = new QVBoxLayout(frame);
    auto* buttons = new QGridLayout;
    // Ten buttons named cmdWP10 to cmdWP19; the built-in pictures are numbered from 1, so button i
    // shows picture i + 1.
    for (int i = 0; i < 10; ++i) {
        auto* button = new QPushButton(frame);
        button->setObjectName(QStringLiteral("cmdWP1%1").arg(i));
        if (i < kBuiltInWallpapers) {
            const QString file = FindFileNoCase(session_.ProgramFolder, BuiltInWallpaper(i + 1));
            const QPixmap picture(file);
            if (!picture.isNull()) {
                button->setIcon(QIcon(picture));
                button->setIconSize(QSize(40, 40));
            } else {
                // A picture that is missing or cannot be read leaves its button showing only its
                // number; clicking it still tries that picture.
                button->setText(QString::number(i + 1));
            }
            button->setMinimumSize(52, 52);
            SetHelpText(button, QStringLiteral("Use this picture as wallpaper"));
            connect(button, &QPushButton::clicked, this, [this, i] { ChooseBuiltIn(i); });
        } else if (i == kNoneButton) {
            button->setText(QStringLiteral("None"));
            SetHelpText(button, QStringLiteral("Use no wallpaper"));
            connect(button, &QPushButton::clicked, this, [this] { ChooseNone(); });
        } else {
            button->setText(QStringLiteral("Custom"));
            SetHelpText(button, QStringLiteral("Choose a picture file to use as wallpaper"));
            connect(button, &QPushButton::clicked, this, [this] { ChooseCustom(); });
        }
        // The eight pictures in two rows of four, None and Custom under them.
        if (i < 8) {
            // For example, i = 5 goes to row 1, column 1; i = 9 (Custom) goes to row 2, column 2,
            // spanning two columns.
            buttons->addWidget(button, i / 4, i % 4);
        } else {
            buttons->addWidget(button, 2, (i - 8) * 2, 1, 2);
        }
    }
    layout->addLayout(buttons);

    auto* teamRow = new QHBoxLayout;
    auto* teamLabel = new QLabel(QStringLiteral("NFL Teams"), frame);
    teamLabel->setBuddy(teams_);
    teams_->setObjectName(QStringLiteral("cmbNFL"));
    for (int i = 0; i < NflTeamCount; ++i) {
        teams_->addItem(NflTeamName(i));
    }
    // A team's picture chosen before shows as that team.
    const QString value = session_.Settings.Wallpaper;
    // Only a value whose first path part is the team picture folder (in any case) is taken as a
    // team; its file's base name is looked up, and an out-of-range result becomes -1, which leaves
    // the box empty.
    if (value.section(u'/', 0, 0)
            .compare(QString::fromLatin1(kTeamPictureFolder), Qt::CaseInsensitive) == 0) {
        teamShown_ = FindNflTeam(QFileInfo(value).completeBaseName());
        teamShown_ = teamShown_ >= NflTeamCount ? -1 : teamShown_;
    }
    teams_->setCurrentIndex(teamShown_);
    SetHelpText(teams_, QStringLiteral("Use an NFL team's picture as wallpaper"));
    // `activated` fires only on a user's choice, so the setCurrentIndex calls that clear or
    // restore the box do not run ChooseTeam again.
    connect(teams_, &QComboBox::activated, this, [this](int index) { ChooseTeam(index); });
    teamRow->addWidget(teamLabel);
    teamRow->addWidget(teams_, 1);
    layout->addLayout(teamRow);

    preview_->setObjectName(QStringLiteral("pnlWallPaper"));
    preview_->setParent(frame);
    preview_->setMinimumSize(220, 160);
    preview_->setAutoFillBackground(true);
    auto* previewLayout = new QVBoxLayout(preview_);
    auto* previewLabel = new QLabel(QStringLiteral("Sample WallPaper"), preview_);
    previewLabel->setObjectName(QStringLiteral("lblSample"));
    previewLabel->setAlignment(Qt::AlignCenter);
    previewLabel->setAutoFillBackground(true);
    previewLayout->addStretch();
    previewLayout->addWidget(previewLabel, 0, Qt::AlignCenter);
    previewLayout->addStretch();
    // An empty path gives a null pixmap, which shows the preview with no picture.
    const QString path = WallpaperPath(session_, previewValue_);
    preview_->SetPicture(path.isEmpty() ? QPixmap() : QPixmap(path));
    layout->addWidget(preview_, 1);
}

// The bool is captured by reference and written on every toggle, so it must live as long as the
// box; the callers pass fields of `sample_`.
QCheckBox* PreferencesScreen::AddListCheck(const char* name, const QString& caption, bool& value,
                                           const QString& help) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(value);
    SetHelpText(box, help);
    connect(box, &QCheckBox::toggled, this, [this, &value](bool on) {
        value = on;
        ShowSample();
        MarkChanged();
    });
    return box;
}

void PreferencesScreen::BuildListSettings() {
    auto* frame = new QGroupBox(QStringLiteral("List Boxes"), this);
    frame->setObjectName(QStringLiteral("fraListBox"));
    auto* layout = new QVBoxLayout(frame);

    sampleList_->setObjectName(QStringLiteral("lstBox"));
    // It shows the settings being chosen, not those in force.
    sampleList_->setProperty(kOwnListAppearance, true);
    sampleList_->setRootIsDecorated(false);
    sampleList_->setMinimumHeight(170); // room for several rows at the largest size
    sampleList_->setHeaderLabels({QStringLiteral("Column 1"), QStringLiteral("Column 2")});
    for (int n = 1; n <= 9; ++n) {
        sampleList_->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QStringLiteral("Name %1").arg(n), QStringLiteral("Team %1").arg(n)}));
    }
    SetHelpText(sampleList_, QStringLiteral("A sample list showing the settings chosen"));
    layout->addWidget(sampleList_, 1);

    auto* sizeRow = new QHBoxLayout;
    auto* sizeLabel = new QLabel(QStringLiteral("List Box Font Size"), frame);
    sizeLabel->setBuddy(fontSize_);
    fontSize_->setObjectName(QStringLiteral("cboFontSize"));
    for (const double size : kFontSizes) {
        fontSize_->addItem(QString::number(size), size);
    }
    // The box is set before its signal is connected, so this first selection neither redraws the
    // sample nor marks the screen changed.
    fontSize_->setCurrentIndex(fontSize_->findData(sample_.ListFontSize));
    SetHelpText(fontSize_, QStringLiteral("The size of the text in lists"));
    connect(fontSize_, &QComboBox::currentIndexChanged, this, [this] {
        sample_.ListFontSize = fontSize_->currentData().toDouble();
        ShowSample();
        MarkChanged();
    });
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(fontSize_);
    sizeRow->addStretch();
    layout->addLayout(sizeRow);

    auto* checks = new QGridLayout;
    checks->addWidget(AddListCheck("chkFontBold", QStringLiteral("Bold text"), sample_.ListFontBold,
                                   QStringLiteral("Show the text of lists in bold")),
                      0, 0);
    // This box has two handlers; the one added by AddListCheck is connected first and so runs
    // first, storing the new value that ShowShadingChoice then reads.
    QCheckBox* alternate = AddListCheck("chkAlternate", QStringLiteral("Alternate Colors"),
                                        sample_.ListAlternateShading,
                                        QStringLiteral("Shade every other row of lists"));
    connect(alternate, &QCheckBox::toggled, this, [this] { ShowShadingChoice(); });
    checks->addWidget(alternate, 1, 0);
    checks->addWidget(AddListCheck("chkVertical", QStringLiteral("Vertical Grid Lines"),
                                   sample_.ListVerticalLines,
                                   QStringLiteral("Draw lines between the columns of lists")),
                      0, 1);
    checks->addWidget(AddListCheck("chkHorizontal", QStringLiteral("Horizontal Grid Lines"),
                                   sample_.ListHorizontalLines,
                                   QStringLiteral("Draw lines between the rows of lists")),
                      1, 1);
    layout->addLayout(checks);

    auto* colours = new QGroupBox(QStringLiteral("List Box Colors"), frame);
    colours->setObjectName(QStringLiteral("fraColors"));
    auto* colourGrid = new QGridLayout(colours);
    // Index 0 is the text colour, 1 the background and 2 the shaded rows; captions and helps
    // follow the same order.
    int64_t* values[3] = {&sample_.ListForeColor, &sample_.ListBackColor, &sample_.ListShadeColor};
    const QString captions[3] = {QStringLiteral("Foreground"), QStringLiteral("Background"),
                                 QStringLiteral("Background  (even rows)")};
    const QString helps[3] = {QStringLiteral("The colour of the text of lists"),
                              QStringLiteral("The background colour of lists"),
                              QStringLiteral("The colour of the shaded rows of lists")};
    for (int i = 0; i < 3; ++i) {
        colours_[std::size_t(i)] = new ColourButton(colours);
        colourLabels_[std::size_t(i)] = new QLabel(captions[i], colours);
        colourGrid->addWidget(colours_[std::size_t(i)], i, 0);
        colourGrid->addWidget(colourLabels_[std::size_t(i)], i, 1);
        colours_[std::size_t(i)]->SetValue(*values[i]);
        SetHelpText(colours_[std::size_t(i)], helps[i]);
        // The handler captures a copy of the pointer to its own field, so each of the three
        // buttons writes only its own colour.
        int64_t* value = values[i];
        connect(colours_[std::size_t(i)], &ColourButton::ValueChosen, this,
                [this, value](int64_t v) {
                    *value = v;
                    ShowSample();
                    MarkChanged();
                });
    }
    layout->addWidget(colours);

    auto* focusRow = new QHBoxLayout;
    // The focus background is not part of `sample_` and not drawn on the sample list; Save reads
    // it straight from this button.
    colours_[3] = new ColourButton(frame);
    colourLabels_[3] = new QLabel(QStringLiteral("Active text background"), frame);
    colours_[3]->SetValue(session_.Settings.FocusBackColor);
    SetHelpText(colours_[3], QStringLiteral("The background of a text field while it is typed in"));
    connect(colours_[3], &ColourButton::ValueChosen, this, [this] { MarkChanged(); });
    focusRow->addWidget(colours_[3]);
    focusRow->addWidget(colourLabels_[3], 1);
    layout->addLayout(focusRow);
    // Names and buddies are set only here, after all four buttons and labels exist, including the
    // focus pair created separately above.
    for (int i = 0; i < 4; ++i) {
        colours_[std::size_t(i)]->setObjectName(QStringLiteral("ctColorButton%1").arg(i));
        colourLabels_[std::size_t(i)]->setObjectName(QStringLiteral("lblColor%1").arg(i));
        colourLabels_[std::size_t(i)]->setBuddy(colours_[std::size_t(i)]);
    }
    // Sets the starting visibility from the stored shading setting, since the toggle handler runs
    // only on a change.
    ShowShadingChoice();
}

void PreferencesScreen::BuildOthers() {
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraOther"));
    auto* layout = new QVBoxLayout(frame);
    auto* label = new QLabel(QStringLiteral("Background image to use for html web pages"), frame);
    label->setBuddy(background_);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    background_->setObjectName(QStringLiteral("txtBackground"));
    background_->setText(session_.Settings.HtmlBackground);
    SetHelpText(background_, QStringLiteral("The picture behind the exported web pages"));
    // `textEdited` is not raised by setText, so loading the stored name or filling it from Browse
    // does not come through here.
    connect(background_, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    // The name is checked when the field loses focus, and again by Save.
    CheckOnLeave(background_, [this] { return CheckBackgroundFile(); });
    auto* browse = new QPushButton(QStringLiteral("Browse"), frame);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    SetHelpText(browse, QStringLiteral("Choose the web pages' background picture"));
    connect(browse, &QPushButton::clicked, this, [this] { BrowseBackground(); });
    row->addWidget(background_, 1);
    row->addWidget(browse);
    layout->addLayout(row);

    auto* sounds = new QCheckBox(QStringLiteral("Suppress sounds"), frame);
    sounds->setObjectName(QStringLiteral("chkSuppressSounds"));
    sounds->setChecked(session_.Settings.SuppressSounds);
    SetHelpText(sounds, QStringLiteral("Play no sounds"));
    connect(sounds, &QCheckBox::toggled, this, [this](bool on) {
        // Written to the session at once rather than at Save; DiscardChanges undoes it by
        // restoring the snapshot.
        session_.Settings.SuppressSounds = on;
        MarkChanged();
    });
    layout->addWidget(sounds);
}

void PreferencesScreen::ShowSample() {
    kvl::ApplyListAppearance(sampleList_, sample_);
}

// Without alternate shading the even-row colour is hidden and the background colour applies to
// every row, so its label drops the "(odd rows)".
void PreferencesScreen::ShowShadingChoice() {
    const bool alternate = sample_.ListAlternateShading;
    colours_[2]->setVisible(alternate);
    colourLabels_[2]->setVisible(alternate);
    colourLabels_[1]->setText(alternate ? QStringLiteral("Background (odd rows)")
                                        : QStringLiteral("Background"));
}

// On an unreadable file this warns and returns false with the old preview and `previewValue_` left
// as they were; the stored value can differ from the path read, for example a built-in picture's
// name against its full path.
bool PreferencesScreen::Preview(const QString& path, const QString& value) {
    const QPixmap picture(path);
    if (picture.isNull()) {
        Prompts().Show(QStringLiteral("The file ") + QDir::toNativeSeparators(path) +
                           QStringLiteral(" is not a picture that can be shown."),
                       QStringLiteral("Invalid Picture"), MessageIcon::Warning);
        return false;
    }
    preview_->SetPicture(picture);
    previewValue_ = value;
    MarkChanged();
    return true;
}

void PreferencesScreen::ChooseBuiltIn(int index) {
    const QString value = BuiltInWallpaper(index + 1);
    // The file is looked up in the program folder without regard to case; if none is found, the
    // path built from the program folder is tried anyway, so Preview gets a path to load and to
    // name in its warning.
    QString path = FindFileNoCase(session_.ProgramFolder, value);
    if (path.isEmpty()) {
        path = session_.ProgramPath(value);
    }
    if (Preview(path, value)) {
        // The team box is cleared only when the picture loaded, so a failed choice keeps the team
        // shown before.
        teamShown_ = -1;
        teams_->setCurrentIndex(-1);
    }
}

void PreferencesScreen::ChooseNone() {
    teamShown_ = -1;
    teams_->setCurrentIndex(-1);
    preview_->SetPicture(QPixmap());
    // An empty value means no wallpaper; Save stores it as is.
    previewValue_.clear();
    MarkChanged();
}

void PreferencesScreen::ChooseCustom() {
    const QString current = WallpaperPath(session_, previewValue_);
    FileRequest request;
    request.Title = QStringLiteral("Custom Wallpaper");
    // The dialog opens in the folder of the wallpaper being previewed, or in the program folder
    // when there is none.
    request.Folder = current.isEmpty() ? session_.ProgramFolder : QFileInfo(current).absolutePath();
    request.Filters = {QStringLiteral("Pictures (*.bmp *.gif *.jpg)")};
    const std::optional<QString> chosen = Prompts().OpenFile(request);
    // The working folder is set back to the program folder after the dialog, whether or not a file
    // was chosen.
    QDir::setCurrent(session_.ProgramFolder);
    if (!chosen) {
        return;
    }
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    // A custom picture is stored by its absolute path, unlike the built-in and team pictures.
    if (Preview(path, path)) {
        teamShown_ = -1;
        teams_->setCurrentIndex(-1);
    }
}

void PreferencesScreen::ChooseTeam(int index) {
    const QString value = FindTeamWallpaper(session_, NflTeamCode(index));
    // A team with no picture file gets this screen's message; a file that exists but will not load
    // gets Preview's warning instead. Either way the box returns to the team shown before, and
    // `teamShown_` changes only on success.
    if (value.isEmpty() || !Preview(session_.ProgramPath(value), value)) {
        if (value.isEmpty()) {
            Prompts().Show(QStringLiteral("Background file for this team not found!"),
                           QStringLiteral("Team Not Found"), MessageIcon::Information);
        }
        teams_->setCurrentIndex(teamShown_);
        return;
    }
    teamShown_ = index;
}

bool PreferencesScreen::CheckBackgroundFile() {
    const QString text = background_->text();
    // A relative name is taken from the program folder, while an absolute one is used as it
    // stands; an empty name is accepted, stored and means no background picture.
    if (!text.isEmpty() && !QFileInfo(QDir(session_.ProgramFolder).filePath(text)).isFile()) {
        Prompts().Show(QStringLiteral("The background file is not valid!"),
                       QStringLiteral("Invalid File Name"), MessageIcon::Warning);
        return false;
    }
    // A valid name goes into the session settings at once; Save relies on this method for the
    // value it writes.
    session_.Settings.HtmlBackground = text;
    return true;
}

void PreferencesScreen::BrowseBackground() {
    const QString text = background_->text();
    FileRequest request;
    request.Title = QStringLiteral("Web Background File");
    request.Filters = {QStringLiteral("all files (*.*)")};
    // With no file yet, the dialog starts in the selected league's folder; otherwise it starts in
    // the current file's folder with that file preselected.
    if (text.isEmpty()) {
        request.Folder = session_.ProgramPath(session_.SelectedLeagueFolder);
    } else {
        const QFileInfo info(QDir(session_.ProgramFolder).filePath(text));
        request.Folder = info.absolutePath();
        request.FileName = info.fileName();
    }
    const std::optional<QString> chosen = Prompts().OpenFile(request);
    QDir::setCurrent(session_.ProgramFolder);
    if (!chosen) {
        return;
    }
    // The chosen file is stored as an absolute path and written to the settings at once, without
    // the existence check typed names get.
    background_->setText(QFileInfo(*chosen).absoluteFilePath());
    session_.Settings.HtmlBackground = background_->text();
    MarkChanged();
}

// An invalid background file stops the save before anything is copied and puts the cursor in that
// field; otherwise the result is whatever WriteIni returns.
bool PreferencesScreen::Save() {
    if (!CheckBackgroundFile()) {
        background_->setFocus();
        return false;
    }
    ProgramSettings& s = session_.Settings;
    s.ListBackColor = sample_.ListBackColor;
    s.ListForeColor = sample_.ListForeColor;
    s.ListShadeColor = sample_.ListShadeColor;
    s.ListFontBold = sample_.ListFontBold;
    s.ListAlternateShading = sample_.ListAlternateShading;
    s.ListHorizontalLines = sample_.ListHorizontalLines;
    s.ListVerticalLines = sample_.ListVerticalLines;
    s.ListFontSize = sample_.ListFontSize;
    s.FocusBackColor = colours_[3]->Value();
    // The wallpaper written is the last value Preview accepted or the empty one from None, not the
    // item shown in the team box.
    s.Wallpaper = previewValue_;
    return WriteIni(session_);
}

// Restoring the snapshot also undoes the settings written before Save, namely the sounds setting
// and the web background name.
void PreferencesScreen::DiscardChanges() {
    RestoreSettingsSnapshot(session_, opened_);
}

} // namespace kvl
