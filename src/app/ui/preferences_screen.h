#pragma once

#include "platform/screen_conventions.h"
#include "platform/ui/full_screen.h"
#include "program/settings_screens.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kvl {

class ColourButton;
class Session;
class WallpaperPanel;

// User Preferences: how the program looks. The wallpaper and the list
// settings are tried out on the preview and the sample list and stored by
// OK; sounds and the web-page background take effect at once. Cancel puts
// back the settings as they were when the screen opened.
class PreferencesScreen : public FullScreen {
    Q_OBJECT
public:
    explicit PreferencesScreen(Session& session, QWidget* parent = nullptr);

    // OK: stores the list settings, the focus colour and the wallpaper, and
    // writes the settings. False keeps the screen open.
    bool Save();

    // The Wallpaper value the preview shows.
    const QString& PreviewValue() const { return previewValue_; }
    const ScreenConventions& Sample() const { return sample_; }

protected:
    void DiscardChanges() override;

private:
    void BuildWallpaper();
    void BuildListSettings();
    void BuildOthers();
    QCheckBox* AddListCheck(const char* name, const QString& caption, bool& value,
                            const QString& help);
    void ShowSample();
    void ShowShadingChoice();

    // The preview takes the picture file `path` as the Wallpaper `value`.
    // A file that is not a picture is refused (with a message).
    bool Preview(const QString& path, const QString& value);
    void ChooseBuiltIn(int index);
    void ChooseNone();
    void ChooseCustom();
    void ChooseTeam(int index);
    bool CheckBackgroundFile();
    void BrowseBackground();

    Session& session_;
    SettingsSnapshot opened_;
    ScreenConventions sample_;
    QString previewValue_;
    int teamShown_ = -1;
    WallpaperPanel* preview_;
    QComboBox* teams_;
    QTreeWidget* sampleList_;
    QComboBox* fontSize_;
    std::array<ColourButton*, 4> colours_{};
    std::array<QLabel*, 4> colourLabels_{};
    QLineEdit* background_;
};

} // namespace kvl
