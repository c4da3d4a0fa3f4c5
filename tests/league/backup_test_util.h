#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>

namespace kvl::test {

// Everything under a folder, by relative path: file bytes, "->target" for a
// symbolic link, "<dir>" for a folder. Links are never followed.
inline std::map<QString, QByteArray> FolderSnapshot(const QString& folder) {
    std::map<QString, QByteArray> snapshot;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = root.relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            snapshot[name] = "->" + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            snapshot[name] = "<dir>";
        } else {
            QFile file(info.filePath());
            file.open(QIODevice::ReadOnly);
            snapshot[name] = file.readAll();
        }
    }
    return snapshot;
}

using Snapshot = std::map<QString, QByteArray>;

// The names whose contents differ between two snapshots (a failure then
// names files rather than printing their bytes).
inline QStringList Differences(const Snapshot& a, const Snapshot& b) {
    QStringList names;
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        if (it == b.end() || it->second != bytes) {
            names << name;
        }
    }
    for (const auto& [name, bytes] : b) {
        if (!a.count(name)) {
            names << name;
        }
    }
    return names;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Bytes that differ from record to record, so a misplaced byte shows.
inline QByteArray Pattern(int size, int seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + seed * 31) % 251);
    }
    return bytes;
}

// A settings file of `lines` lines with `year` on line 36.
inline QByteArray SettingsText(int lines, const QString& year = QStringLiteral("2022")) {
    QByteArray text;
    for (int n = 1; n <= lines; ++n) {
        // Line 46 names a wallpaper, which reading the settings would look for.
        text += n == 36   ? year.toLatin1()
                : n == 46 ? QByteArray()
                          : QByteArray("line ") + QByteArray::number(n);
        text += "\r\n";
    }
    return text;
}

struct ToolRun {
    int Exit = -1;
    QString Out;
};

// Runs a tool and gathers what it prints.
inline ToolRun RunTool(const QString& program, const QStringList& arguments,
                       const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// python3's zipfile, as the independent writer and reader of archives.
inline ToolRun Python(const QString& script, const QStringList& arguments = {}) {
    return RunTool(QStringLiteral("python3"),
                   QStringList{QStringLiteral("-c"), script} + arguments);
}

// Builds an archive of one hostile kind with python3's zipfile. Every kind
// but "nosettings" also holds a good KVLW.INI.
inline const char* kHostileScript = R"PY(
import sys, zipfile, struct
kind, out = sys.argv[1], sys.argv[2]
settings = ''.join(('2022' if n == 36 else '' if n == 46 else 'line %d' % n) + '\r\n' for n in range(1, 101))
def good(z, text=settings):
    z.writestr('KVLW.INI', text)
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    if kind == 'nosettings':
        z.writestr('NFLROSTR.DAT', b'x' * 1400)
    elif kind == 'short':
        good(z, ''.join('line %d\r\n' % n for n in range(1, 36)))
    elif kind == 'newer':
        good(z, settings.replace('\r\n2022\r\n', '\r\n2030\r\n'))
    elif kind == 'unreadable':
        good(z, settings.replace('\r\n2022\r\n', '\r\nnext\r\n'))
    else:
        good(z)
    if kind in ('../x', '/etc/x', 'C:\\x', 'DATA001/../../x'):
        z.writestr(zipfile.ZipInfo(kind), 'escaped')
    elif kind == 'symlink':
        info = zipfile.ZipInfo('DATA001/KVLTEAM.DAT')
        info.create_system = 3
        info.external_attr = (0o120777 << 16)
        z.writestr(info, '/etc/passwd')
    elif kind == 'duplicate':
        z.writestr('README.TXT', 'one')
        z.writestr('readme.txt', 'two')
    elif kind == 'big':
        info = zipfile.ZipInfo('DATA001/BIG.TXT')
        info.compress_type = zipfile.ZIP_DEFLATED
        chunk = bytes(1 << 20)
        with z.open(info, 'w', force_zip64=True) as f:
            for _ in range(1024):
                f.write(chunk)
    elif kind == 'many':
        for n in range(60):
            z.writestr('REPORTS/r%d.txt' % n, 'r')
    elif kind == 'crc':
        info = zipfile.ZipInfo('README.TXT')
        info.compress_type = zipfile.ZIP_STORED
        z.writestr(info, 'CRCCHECK' * 8)
    elif kind == 'shortteam':
        z.writestr('DATA001/KVLTEAM.DAT', b't' * 7201)
if kind == 'crc':
    data = bytearray(open(out, 'rb').read())
    at = data.index(b'CRCCHECK')
    data[at] = ord('X')
    open(out, 'wb').write(data)
if kind == 'truncated':
    data = open(out, 'rb').read()
    open(out, 'wb').write(data[:len(data) // 2])
)PY";

} // namespace kvl::test
