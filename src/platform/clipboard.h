#pragma once

#include <QString>

namespace kvl {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(const QString& text) = 0;
    virtual QString Text() const = 0;
};

// The system clipboard (needs a QGuiApplication).
class SystemClipboard : public Clipboard {
public:
    void SetText(const QString& text) override;
    QString Text() const override;
};

// A clipboard of its own, for the command line and tests.
class MemoryClipboard : public Clipboard {
public:
    void SetText(const QString& text) override { text_ = text; }
    QString Text() const override { return text_; }

private:
    QString text_;
};

} // namespace kvl
