#pragma once

#include <QString>

// The keychain's library comes with the desktop bus and the secret service's
// libraries, which take longer to load than many a command takes to run. It
// is therefore reached through a small module of our own, loaded when a
// secret is first needed; this is the module's one entry point.

namespace kvl {

enum class KeychainStatus { Ok, NotFound, Failed };

struct KeychainCalls {
    // True when a secret service answers on this desktop.
    bool (*Available)(const QString& service);
    KeychainStatus (*Read)(const QString& service, const QString& key, QString* secret);
    bool (*Write)(const QString& service, const QString& key, const QString& secret);
    KeychainStatus (*Remove)(const QString& service, const QString& key);
};

} // namespace kvl

// Exported by the module under this unmangled name.
#define KVL_KEYCHAIN_ENTRY "kvl_keychain_calls"
using KvlKeychainEntry = const kvl::KeychainCalls* (*)();
