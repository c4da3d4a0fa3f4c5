/*
 * Tests the Qt file-open dialog behind QtPrompter by letting a ModalDriver act as the user: when
 * the dialog named dlgFile opens, the driver reads the filter list, the suggested name and the
 * width, then accepts. OpenFile then returns the accepted path, which the test checks against the
 * file it made in a temporary folder.
 */
#include "platform/ui/qt_prompter.h"
#include "support/ui/screen_harness.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace kvl::test {

class QtPrompterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The open dialog shows each filter once by its description, starts on
    // the chosen filter with the suggested name, and is wide enough for its
    // columns; the file the user takes comes back.
    void theFileDialogShowsItsFiltersOnceAndReturnsTheChoice() {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("22WK03CO.TXT")));
        // The suggested file must exist in the folder, because accepting an open dialog returns a
        // real file.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QtPrompter prompter;
        FileRequest request;
        request.Title = QStringLiteral("Open Stats Import File");
        request.Folder = folder.path();
        request.FileName = QStringLiteral("22WK03CO.TXT");
        request.Filters = {QStringLiteral("(22WK??CO.TXT) (22WK??CO.TXT)"),
                           QStringLiteral("All Files (*.*)")};
        request.FilterIndex = 0;
        QStringList shown;
        QString name;
        int width = 0;
        ModalDriver driver(QStringLiteral("dlgFile"), [&](QWidget* dialog) {
            // fileTypeCombo and fileNameEdit are the object names of the filter box and name box
            // in Qt's own, non-native file dialog; if either is missing the list or name stays
            // empty and the checks below fail instead of crashing.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; types && i < types->count(); ++i) {
                shown << types->itemText(i);
            }
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name = box ? box->text() : QString();
            width = dialog->width();
            // Accepting from inside the driver ends the modal dialog, so OpenFile returns with the
            // chosen file.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const std::optional<QString> chosen = prompter.OpenFile(request);
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("(22WK??CO.TXT)"), QStringLiteral("All Files")}));
        QCOMPARE(name, QStringLiteral("22WK03CO.TXT"));
        QVERIFY(width >= 800);
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, folder.filePath(QStringLiteral("22WK03CO.TXT")));
    }
};

KVL_SCREEN_TEST(QtPrompterTest);

} // namespace kvl::test

#include "qt_prompter_test.moc"
