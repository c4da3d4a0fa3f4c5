/*
 * Turns the mail-server setting into an SmtpServer and attaches its login. ParseMailServer checks
 * the text and picks the TLS mode and port. SmtpServerOf adds the user from the settings and the
 * password from the session's secret store. MailPassword and SetMailPassword read and change that
 * stored password under kMailPasswordKey.
 */
#include "program/mail_settings.h"

#include "program/session.h"

#include <QUrl>

namespace kvl {
namespace {

// Fills `why` only when the caller asked for a reason; the callers here ignore the false it
// returns.
bool Fail(QString* why, const QString& text) {
    if (why) {
        *why = text;
    }
    return false;
}

bool HasBlankOrControl(const QString& text) {
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<SmtpServer> ParseMailServer(const QString& text, QString* why) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        Fail(why, QStringLiteral("No mail server is set."));
        return std::nullopt;
    }
    // Checked after trimming, so only inner blanks fail: "mail host" is rejected, " mailhost " is
    // taken.
    if (HasBlankOrControl(trimmed)) {
        Fail(why, QStringLiteral("The mail server \"%1\" holds a blank or a control character.")
                      .arg(trimmed.simplified()));
        return std::nullopt;
    }
    SmtpServer server;
    QString rest = trimmed;
    const int scheme = rest.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        const QString name = rest.left(scheme).toLower();
        if (name == QStringLiteral("smtps")) {
            server.ImplicitTls = true;
            server.Port = 465;
        } else if (name != QStringLiteral("smtp")) {
            Fail(why, QStringLiteral("The mail server \"%1\" must start with smtp:// or smtps://.")
                          .arg(trimmed));
            return std::nullopt;
        }
        rest = rest.mid(scheme + 3);
        if (rest.endsWith(u'/')) {
            rest.chop(1);
        }
    }
    // Only a host and a port: no login, path, query or fragment in the text.
    const QUrl url(QStringLiteral("smtp://") + rest);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        !url.path().isEmpty() || url.hasQuery() || url.hasFragment()) {
        Fail(why, QStringLiteral("The mail server \"%1\" is not a host name with an optional port.")
                      .arg(trimmed));
        return std::nullopt;
    }
    const int colon = rest.lastIndexOf(u':');
    // A colon marks a port only after the last "]": in "[::1]" the last colon (3) comes before "]"
    // (4), but in "[::1]:2525" it comes after; a bare "host:" gives port -1 and fails below.
    const bool portGiven = colon >= 0 && colon > rest.lastIndexOf(u']');
    if (portGiven) {
        const int port = url.port(-1);
        if (port < 1 || port > 65535) {
            Fail(why, QStringLiteral("The mail server \"%1\" has no valid port after the \":\".")
                          .arg(trimmed));
            return std::nullopt;
        }
        server.Port = port;
    }
    server.Host = url.host();
    return server;
}

std::optional<SmtpServer> SmtpServerOf(Session& session, QString* why) {
    std::optional<SmtpServer> server = ParseMailServer(session.Settings.MailServer, why);
    if (server) {
        server->User = session.Settings.MailUser;
        // The secret store is read only when a user is set; without one the password stays empty.
        server->Password = server->User.isEmpty() ? QString() : MailPassword(session);
    }
    return server;
}

QString MailPassword(Session& session) {
    return session.Svc().Secrets.Read(QString::fromLatin1(kMailPasswordKey)).value_or(QString());
}

bool SetMailPassword(Session& session, const QString& password) {
    const QString key = QString::fromLatin1(kMailPasswordKey);
    // An empty password removes the entry, and success means a read afterwards finds none.
    if (password.isEmpty()) {
        session.Svc().Secrets.Remove(key);
        return !session.Svc().Secrets.Read(key).has_value();
    }
    return session.Svc().Secrets.Write(key, password);
}

} // namespace kvl
