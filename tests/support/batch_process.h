#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace kvl::test {

// One run of the kvlbatch program.
struct BatchRun {
    int Exit = -1;
    QJsonValue Json; // stdout as JSON (an object or an array)
    QString Err;
};

// Runs kvlbatch on a program folder with a private home folder, so a test
// never reads or writes the user's files or reaches a desktop secret service.
// `input` is what the program reads on its standard input.
BatchRun RunKvlbatch(const QString& program, const QString& folder, const QString& home,
                     const QStringList& arguments, const QByteArray& input = {});

} // namespace kvl::test
