/*
 * Builds a complete mail message as bytes with CRLF line ends. BuildMimeMessage checks every
 * address with IsPlainMailAddress before writing anything, then writes the From, To, Cc, Subject,
 * Date and Message-ID headers and a quoted-printable UTF-8 body. When there are attachments, the
 * body becomes the first part of a multipart/mixed message and each file follows as a base64 part.
 * Header text first passes through HeaderSafeText, and text that is not plain ASCII becomes RFC
 * 2047 encoded words. NewMimeOptions supplies the date, a unique Message-ID and the boundary. Bcc
 * addresses are checked but appear in no header.
 */
#include "platform/mime_message.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QUuid>

namespace kvl {
namespace {

// Lines of the encoded body are kept to 76 characters.
constexpr int kLineLimit = 76;

// Accepts printable ASCII only; a tab or any other control character counts as non-ASCII and
// forces encoding.
bool IsAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            return false;
        }
    }
    return true;
}

// Encoded words of at most 45 UTF-8 bytes each (75 characters encoded), cut
// only between characters.
QList<QByteArray> EncodedWords(const QString& text) {
    QList<QByteArray> words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty()) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text.at(i));
        // A surrogate pair is taken as one character, so its four UTF-8 bytes never split across
        // two words.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
            one += text.at(++i);
        }
        const QByteArray bytes = one.toUtf8();
        // A character that would take the chunk past 45 bytes starts a new word: 44 bytes followed
        // by a 2-byte character give a 44-byte word.
        if (chunk.size() + bytes.size() > 45) {
            flush();
        }
        chunk += bytes;
    }
    flush();
    return words;
}

QByteArray Quoted(const QString& text) {
    QByteArray out = "\"";
    for (const char c : text.toLatin1()) {
        // Quote and backslash are escaped, so the text cannot end the quoted string early.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + '"';
}

QByteArray AddressField(const MailAddress& address) {
    // Control characters become spaces first; an empty or blank name leaves only the bracketed
    // address.
    const QString name = HeaderSafeText(address.DisplayName).trimmed();
    const QByteArray angle = '<' + address.Address.toLatin1() + '>';
    return name.isEmpty() ? angle : EncodeDisplayName(name) + ' ' + angle;
}

// "To: a <x>,\r\n b <y>": one address a line, so no line grows long.
QByteArray AddressHeader(const char* name, const QList<MailAddress>& list) {
    QByteArray out = QByteArray(name) + ": ";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += ",\r\n ";
        }
        out += AddressField(list[i]);
    }
    return out + "\r\n";
}

QByteArray QuotedPrintable(const QString& body) {
    QString text = body;
    // Every line end becomes LF so the text splits one way, and one final line end is dropped so
    // no empty extra line is written.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    QByteArray out;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        QByteArray current;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            const bool last = i + 1 == bytes.size();
            QByteArray piece;
            // Printable ASCII other than "=" is written as it is, and space or tab only when not
            // last on the line; everything else becomes =XX. Example: "é", UTF-8 C3 A9, becomes
            // "=C3=A9".
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
                piece = QByteArray(1, char(c));
            } else {
                piece = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            }
            // The soft break "=" needs one column, so a line holds at most 75 characters of text,
            // and an =XX piece is never split across lines.
            if (current.size() + piece.size() > kLineLimit - 1) {
                out += current + "=\r\n";
                current.clear();
            }
            current += piece;
        }
        // Each line of the body ends with a hard CRLF, the last one included.
        out += current + "\r\n";
    }
    return out;
}

QByteArray Base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += kLineLimit) {
        out += encoded.mid(i, kLineLimit) + "\r\n";
    }
    return out;
}

// The file name parameters of a part: quoted when plain ASCII, RFC 2231
// otherwise.
QByteArray FileNameParameter(const char* parameter, const QString& fileName) {
    if (IsAscii(fileName)) {
        return QByteArray(parameter) + '=' + Quoted(fileName);
    }
    // RFC 2231's extended form: the percent-encoded UTF-8 bytes of the name.
    return QByteArray(parameter) + "*=UTF-8''" + QUrl::toPercentEncoding(fileName);
}

bool Fail(QString* error, const QString& why) {
    if (error) {
        *error = why;
    }
    return false;
}

} // namespace

bool IsPlainMailAddress(const QString& address) {
    const qsizetype at = address.indexOf(u'@');
    // Exactly one "@", neither the first nor the last character.
    if (at <= 0 || at != address.lastIndexOf(u'@') || at == address.size() - 1) {
        return false;
    }
    for (const QChar c : address) {
        const char16_t u = c.unicode();
        // Spaces, control characters and non-ASCII characters are refused, as are the characters
        // that would end or split an address in a header.
        if (u <= 0x20 || u >= 0x7f) {
            return false;
        }
        if (QStringView(u"<>,;:\"()[]\\").contains(c)) {
            return false;
        }
    }
    const QString domain = address.mid(at + 1);
    // The domain may not start or end with a dot or hold two dots in a row, so "a@b..c" fails.
    return !domain.startsWith(u'.') && !domain.endsWith(u'.') &&
           !domain.contains(QStringLiteral(".."));
}

QString HeaderSafeText(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // Besides C0 controls and DEL, the Unicode line and paragraph separators and 0x85 become
        // spaces, so the text cannot start a new header line.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c.unicode() == 0x85) {
            c = u' ';
        }
    }
    return out;
}

QByteArray EncodeDisplayName(const QString& name) {
    const QString safe = HeaderSafeText(name);
    // Text that already contains "=?" is encoded as well, so it cannot be read as an encoded word.
    if (IsAscii(safe) && !safe.contains(QStringLiteral("=?"))) {
        return Quoted(safe);
    }
    return EncodedWords(safe).join("\r\n ");
}

QByteArray EncodeHeaderText(const QString& text, int firstLineUsed) {
    const QString safe = HeaderSafeText(text);
    // firstLineUsed is what the header's name already takes on the line; the text stays plain only
    // when the line fits 78 characters: 9 used plus 69 characters of text.
    if (IsAscii(safe) && !safe.contains(QStringLiteral("=?")) &&
        firstLineUsed + safe.size() <= 78) {
        return safe.toLatin1();
    }
    return EncodedWords(safe).join("\r\n ");
}

QByteArray MailDate(const QDateTime& at) {
    // QDate::dayOfWeek gives 1 for Monday, hence the index minus 1.
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = at.date();
    // The offset in signed minutes: 19800 seconds give 330, which is written "+0530".
    const int offset = at.offsetFromUtc() / 60;
    const int size = offset < 0 ? -offset : offset;
    return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year())
        .arg(at.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(offset < 0 ? QChar(u'-') : QChar(u'+'))
        .arg(size / 60, 2, 10, QChar(u'0'))
        .arg(size % 60, 2, 10, QChar(u'0'))
        .toLatin1();
}

MimeOptions NewMimeOptions(const MailMessage& message, const QDateTime& now) {
    // One new UUID per message makes both the Message-ID and the boundary unique.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128);
    QString domain = QStringLiteral("korvella.invalid");
    // The Message-ID takes the sender's domain when the sender's address passes the check, and a
    // fixed domain otherwise.
    if (IsPlainMailAddress(message.From.Address)) {
        domain = message.From.Address.mid(message.From.Address.indexOf(u'@') + 1);
    }
    return MimeOptions{now, unique + u'@' + domain, "=_kvl_" + unique.toLatin1()};
}

std::optional<QByteArray> BuildMimeMessage(const MailMessage& message, const MimeOptions& options,
                                           QString* error) {
    if (!IsPlainMailAddress(message.From.Address)) {
        Fail(error, QStringLiteral("The sender address \"%1\" is not one plain mail address.")
                        .arg(HeaderSafeText(message.From.Address)));
        return std::nullopt;
    }
    // Every recipient list, Bcc included, is checked before any output, so one bad address fails
    // the whole build.
    for (const QList<MailAddress>* list : {&message.To, &message.Cc, &message.Bcc}) {
        for (const MailAddress& to : *list) {
            if (!IsPlainMailAddress(to.Address)) {
                Fail(error,
                     QStringLiteral("The address \"%1\" of %2 is not one plain mail address.")
                         .arg(HeaderSafeText(to.Address), HeaderSafeText(to.DisplayName)));
                return std::nullopt;
            }
        }
    }
    QByteArray out;
    out += "From: " + AddressField(message.From) + "\r\n";
    if (!message.To.isEmpty()) {
        out += AddressHeader("To", message.To);
    }
    if (!message.Cc.isEmpty()) {
        out += AddressHeader("Cc", message.Cc);
    }
    // 9 is the length of "Subject: ", which is already on the line.
    out += "Subject: " + EncodeHeaderText(message.Subject, 9) + "\r\n";
    out += "Date: " + MailDate(options.Date) + "\r\n";
    out += "Message-ID: <" + options.MessageId.toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";

    const QByteArray bodyType = message.Html ? "text/html" : "text/plain";
    const QByteArray bodyPart = "Content-Type: " + bodyType +
                                "; charset=UTF-8\r\nContent-Transfer-Encoding: "
                                "quoted-printable\r\n\r\n" +
                                QuotedPrintable(message.Body);
    // Without attachments, the body's own headers follow the top headers directly, giving a
    // message of one part.
    if (message.Attachments.isEmpty()) {
        return out + bodyPart;
    }
    const QByteArray boundary = options.Boundary;
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    // MIME readers ignore this preamble; the first delimiter opens the body part.
    out += "This is a multi-part message in MIME format.\r\n";
    out += "--" + boundary + "\r\n" + bodyPart;
    QMimeDatabase types;
    for (const QString& path : message.Attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(error, QStringLiteral("The attachment %1 could not be read: %2")
                            .arg(path, file.errorString()));
            return std::nullopt;
        }
        const QByteArray data = file.readAll();
        // readAll reports no error of its own, so the file's error state is checked after it.
        if (file.error() != QFileDevice::NoError) {
            Fail(error, QStringLiteral("The attachment %1 could not be read: %2")
                            .arg(path, file.errorString()));
            return std::nullopt;
        }
        const QString name = HeaderSafeText(QFileInfo(path).fileName());
        // The type is judged from the file name's extension alone.
        const QString type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        // The line break before a delimiter belongs to the delimiter.
        out += "\r\n--" + boundary + "\r\n";
        out += "Content-Type: " + type.toLatin1() + "; " + FileNameParameter("name", name) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out +=
            "Content-Disposition: attachment; " + FileNameParameter("filename", name) + "\r\n\r\n";
        out += Base64Lines(data);
    }
    // The closing delimiter, the boundary with "--" after it, ends the multipart body.
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

} // namespace kvl
