#pragma once

#include "platform/net_clients.h"

#include <QString>

#include <optional>

namespace kvl {

class Session;

// The key under which the mail server's password is kept in the secret store.
inline constexpr const char* kMailPasswordKey = "mail-password";

// Reads a mail server as the settings hold it: "host", "host:port",
// "smtp://host[:port]" (port 25, STARTTLS when offered) or
// "smtps://host[:port]" (port 465, TLS from the start). An IPv6 address goes
// in brackets. Nothing when the text is not one of these; `why` then says
// what is wrong with it.
std::optional<SmtpServer> ParseMailServer(const QString& text, QString* why = nullptr);

// The mail server of the program's settings with its login: the user from
// the settings, the password from the secret store. Nothing (with `why`)
// when no usable server is set.
std::optional<SmtpServer> SmtpServerOf(Session& session, QString* why = nullptr);

QString MailPassword(Session& session);
// Stores the password, or removes it when empty. False when the secret
// store refused.
bool SetMailPassword(Session& session, const QString& password);

} // namespace kvl
