#pragma once

#include "nfl/player_record.h"
#include "platform/file_store.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kvl {

class Session;

inline constexpr const char* PlayerFileName = "NFLROSTR.DAT";

// The actions of PlayerAccess.
enum PlayerAction : int {
    AddPlayer = 2,
    UpdatePlayer = 3,
    DeletePlayer = 4,
    ReadPlayer = 5,
    ReadNextPlayer = 6,
    FindPlayer = 9,
    ReadFirstPlayer = 12,
};

// Status values of PlayerAccess; an unexpected failure is 200 + its number.
inline constexpr int StatusDone = 0;
inline constexpr int StatusNotFound = 4;
inline constexpr int StatusUnknownAction = 99;
inline constexpr int StatusFailure = 200;

// The columns of the index, numbered as callers name them.
enum PlayerColumn : int {
    ColumnRecordKey = 1,
    ColumnPlayerId = 2,
    ColumnPlayerName = 3,
    ColumnNflTeam = 4,
    ColumnPosition = 5,
};

struct PlayerIndexEntry {
    QString RecordKey;
    QString PlayerId;
    QString PlayerName;
    QString NflTeam;
    QString Position;
    int RecordNumber = 0;

    const QString& Column(int column) const;
};

inline constexpr const char* NoUniqueKeysMessage =
    "There are no unique keys left. Only 9,999 players can be in the file at one time!";

// NFLROSTR.DAT while it is open: the file, the in-memory PlayerIndex in
// ascending RecordKey order, the used-slot table, NextRecord, and the shared
// record buffer, key, column and status through which every caller reads and
// writes players with PlayerAccess.
class PlayerFile {
public:
    explicit PlayerFile(Session& session);

    // What opening does when the file does not exist yet: the initial load
    // of the master rosters, run with the file created and empty.
    using FirstRunLoad = std::function<void(PlayerFile&)>;

    // Opens the file in the program folder (creating it on first run),
    // upgrades it, builds the index and reads NextRecord. False when it could
    // not be opened; the failure has been reported and the file is closed.
    bool OpenNFLFile(const FirstRunLoad& firstRunLoad = {});
    void Close();
    bool IsOpen() const { return open_; }
    QString Path() const;

    // The single access routine: acts on Buffer with Key and Column and sets
    // Status, which it also returns.
    int PlayerAccess(int action);

    PlayerRecord Buffer;
    QString Key;
    int Column = ColumnRecordKey;
    int Status = StatusDone;
    // Suspends index maintenance for adds and updates during a bulk run;
    // the caller reopens the file afterwards, which rebuilds the index.
    bool SuspendIndex = false;

    // The writes between these two are one operation: after a kill or a
    // crash the file holds all of them or none (see RecordFile). Nested
    // operations count as part of the outermost.
    bool BeginOperation() { return file_.BeginOperation(); }
    bool CommitOperation() { return file_.CommitOperation(); }
    // Undoes the outermost operation's writes and reads the index again
    // from the file as it was put back.
    bool RollBackOperation();

    int NextRecord() const { return nextRecord_; }
    const std::vector<PlayerIndexEntry>& PlayerIndex() const { return index_; }
    bool SlotUsed(int recordNumber) const;

    // Helpers that leave Buffer, Key, Column and the current position alone.
    // A record read by number, whatever its content; empty past the file's
    // end or outside 1..9999.
    std::optional<PlayerRecord> ReadRecordAt(int recordNumber);
    // One week (1 to 21) of a record read by number, the same way.
    std::optional<WeekStats> ReadWeekAt(int recordNumber, int week);
    // The player ReadPlayer finds by record key `key`, into `record`, with
    // only NFL weeks firstWeek to lastWeek of his statistics read. The
    // status ReadPlayer would return: StatusDone, StatusNotFound, or a
    // failure when the file is not open.
    int ReadPlayerWeeks(int key, int firstWeek, int lastWeek, PlayerRecord& record);
    // The index columns of a record, whatever its content.
    std::optional<PlayerIndexEntry> ReadColumnsAt(int recordNumber);
    // The first index entry whose column equals `key` (trailing blanks
    // ignored), from position `from`; -1 when there is none.
    int FindEntry(int column, const QString& key, int from = 0) const;
    // For each of `keys`, every entry FindEntry would find for it, in index
    // order: one pass over the index however many keys are asked for.
    std::vector<std::vector<int>> FindEntries(int column, const QStringList& keys) const;
    // The index position of a record number; -1 when it is not indexed.
    int EntryOfRecord(int recordNumber) const;
    // The indexed player whose key has this value (" 17" and "0017" are the
    // same key); empty when no indexed player has it.
    std::optional<PlayerRecord> ReadPlayerByKey(int keyValue);

    // Bulk load: forgets every entry and slot, then writes records at given
    // numbers in ascending order and indexes them, and finally sets the
    // header. Records beyond the new NextRecord are left as they are.
    void ResetIndex();
    bool StoreNewRecord(int recordNumber, PlayerRecord& record);
    bool WriteNextRecord(int nextRecord);

private:
    bool OpenExisting();
    bool CreateNew();
    bool UpgradeTeamUnits(QByteArrayView players);
    void BuildIndex(QByteArrayView players);
    bool WriteRecord(int recordNumber, const PlayerRecord& record);
    void InsertEntry(const PlayerRecord& record, int recordNumber);
    int Add();
    int Update();
    int Delete();
    int Read(bool prefix);
    int ReadNext();
    int ReadFirst();
    int LoadCurrent();

    Session& session_;
    RecordFile file_{PlayerRecordLength};
    bool open_ = false;
    int nextRecord_ = FirstPlayerRecord;
    std::vector<PlayerIndexEntry> index_;
    std::vector<bool> used_ = std::vector<bool>(LastPlayerRecord + 1, false);
    int current_ = -1;
};

// One operation of the player file for as long as it is in scope: ended
// (committed) when it leaves scope, whatever way the code leaves, or earlier
// by End, before anything that reopens the file.
class PlayerFileOperation {
public:
    explicit PlayerFileOperation(PlayerFile& players)
        : players_(players), open_(players.BeginOperation()) {}
    ~PlayerFileOperation() { End(); }
    PlayerFileOperation(const PlayerFileOperation&) = delete;
    PlayerFileOperation& operator=(const PlayerFileOperation&) = delete;

    // False when the journal could not be written.
    bool Started() const { return open_; }
    // Ends it by undoing its writes: after a failed write, the file is as
    // it was before the operation.
    void RollBack() {
        if (open_) {
            open_ = false;
            players_.RollBackOperation();
        }
    }
    void End() {
        if (open_) {
            open_ = false;
            players_.CommitOperation();
        }
    }

private:
    PlayerFile& players_;
    bool open_;
};

// What a failed read of a player says: "Error retrieving NFL player
// information.  Code =" and the status.
QString PlayerReadErrorText(int status);

PlayerIndexEntry MakeIndexEntry(const PlayerRecord& record, int recordNumber);
// A key is blank when it holds only blanks (or the zero bytes of a file
// extended past its end).
bool IsBlankKey(const QString& key);

} // namespace kvl
