/*
 * Passes text to and from the Qt application clipboard; when no clipboard object exists, setting
 * does nothing and reading gives empty text.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kvl {

void SystemClipboard::SetText(const QString& text) {
    if (auto* board = QGuiApplication::clipboard()) {
        board->setText(text);
    }
}

QString SystemClipboard::Text() const {
    auto* board = QGuiApplication::clipboard();
    return board ? board->text() : QString();
}

} // namespace kvl
