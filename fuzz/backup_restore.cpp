// A backup archive restored over a program folder. Every entry is checked
// before anything changes: an archive that is refused leaves the folder's
// files exactly as they were, and nothing is ever written outside it.

#include "fuzz_session.h"
#include "league/backup_data.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <map>

namespace {

using Snapshot = std::map<QString, QByteArray>;

Snapshot Files(const QString& folder) {
    Snapshot files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvl;
    fuzz::FuzzSession fuzz;
    Session& session = fuzz.session();
    // The archive lies beside the program folder, which holds a league.
    const QString program = fuzz.PathOf(QStringLiteral("program"));
    const QString archive = fuzz.PathOf(QStringLiteral("KVLBU.ZIP"));
    session.ProgramFolder = program;
    if (!QDir().mkpath(program + QStringLiteral("/DATA001")) ||
        !fuzz::WriteInput(program + QStringLiteral("/KVLW.INI"), QByteArrayView("before\r\n")) ||
        !fuzz::WriteInput(program + QStringLiteral("/DATA001/KVLTEAM.DAT"),
                          QByteArrayView("team file")) ||
        !fuzz::WriteInput(archive, data, size)) {
        return 0;
    }
    const Snapshot before = Files(fuzz.PathOf(QString()));
    RestoreOptions options;
    options.Limits.MaxEntries = 200;
    options.Limits.MaxEntryBytes = 1 << 20;
    options.Limits.MaxTotalBytes = 4 << 20;
    const RestoreOutcome outcome = RestoreData(session, {}, archive, {}, options);
    const Snapshot after = Files(fuzz.PathOf(QString()));
    if (!outcome.Restored) {
        FUZZ_CHECK(after == before);
        return 0;
    }
    for (const auto& [path, bytes] : after) {
        FUZZ_CHECK(path == archive || path.startsWith(program + u'/'));
    }
    return 0;
}
