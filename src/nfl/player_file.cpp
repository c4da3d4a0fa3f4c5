/*
 * Keeps the NFL player file as fixed-length records, with record 1 a header holding the next
 * unused record number and players from FirstPlayerRecord on, and mirrors the first columns of
 * each record with a non-blank key in an in-memory index sorted by record number. Opening reads
 * all player records in one read, appends the RB and WR team units to files that lack them, and
 * builds the index together with a per-slot used flag. PlayerAccess is the action-code entry
 * point: callers fill Buffer, Column and Key, call it, and find the result in Status and any
 * record read in Buffer. current_ is the index position of the last entry read or written, and
 * ReadNextPlayer continues from it.
 */
#include "nfl/player_file.h"

#include "nfl/nfl_tables.h"
#include "platform/error_report.h"
#include "platform/numbers.h"
#include "program/session.h"

#include <QHash>

#include <algorithm>

namespace kvl {
namespace {

const QString kModule = QStringLiteral("KVLBAS");

// Drops trailing blanks and NUL characters, since a fixed-width column can be padded with either;
// "GB \0" becomes "GB".
QStringView TrimRightBlanks(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\0')) {
        --end;
    }
    return text.left(end);
}

// Padding is ignored on both sides, so a stored "GB " equals a typed "GB".
bool ColumnEquals(const QString& value, const QString& key) {
    return TrimRightBlanks(value) == TrimRightBlanks(key);
}

// Only the key's padding is dropped, so "Sm  " matches "Smith", and an all-blank key matches every
// value.
bool ColumnStartsWith(const QString& value, const QString& key) {
    return value.startsWith(TrimRightBlanks(key));
}

// Surrounding blanks are ignored, so " 12 " reads as 12; anything that is not an integer, a blank
// key included, reads as 0.
int KeyNumber(const QString& key) {
    const QString trimmed = key.trimmed();
    bool ok = false;
    const int n = trimmed.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// Any column other than the four named ones reads the record key, so ColumnRecordKey and unknown
// column numbers both compare keys.
const QString& PlayerIndexEntry::Column(int column) const {
    switch (column) {
    case ColumnPlayerId:
        return PlayerId;
    case ColumnPlayerName:
        return PlayerName;
    case ColumnNflTeam:
        return NflTeam;
    case ColumnPosition:
        return Position;
    default:
        return RecordKey;
    }
}

QString PlayerReadErrorText(int status) {
    return QStringLiteral("Error retrieving NFL player information.  Code =") +
           Str(int64_t(status));
}

PlayerIndexEntry MakeIndexEntry(const PlayerRecord& record, int recordNumber) {
    return {record.RecordKey, record.PlayerId, record.PlayerName,
            record.NflTeam,   record.Position, recordNumber};
}

// Records with such a key are treated as empty slots by BuildIndex and by the key-based reads.
bool IsBlankKey(const QString& key) {
    return TrimRightBlanks(key).isEmpty();
}

// Buffer starts out as a cleared record, so an Add before any read writes no stale fields.
PlayerFile::PlayerFile(Session& session) : session_(session) {
    ClearNFLORecord(Buffer);
}

QString PlayerFile::Path() const {
    return session_.ProgramPath(QString::fromLatin1(PlayerFileName));
}

// Out-of-range numbers read as unused rather than indexing past used_.
bool PlayerFile::SlotUsed(int recordNumber) const {
    return recordNumber >= 0 && recordNumber <= LastPlayerRecord && used_[recordNumber];
}

// The result after a first-run load is open_ as the callback leaves it, so a callback that closes
// the file makes this return false.
bool PlayerFile::OpenNFLFile(const FirstRunLoad& firstRunLoad) {
    // Closing first drops any earlier index, used flags and cursor, so a reopen starts clean.
    Close();
    if (!QFile::exists(Path())) {
        session_.Prompts().Show(
            QStringLiteral("This appears to be the first time you are running the program. Make "
                           "sure you review System Options and User Preferences (on the File "
                           "menu) so you are aware of how the program can be customized."),
            QStringLiteral("New Install"));
        if (!CreateNew()) {
            return false;
        }
        open_ = true;
        if (firstRunLoad) {
            firstRunLoad(*this);
        }
        return open_;
    }
    if (!OpenExisting()) {
        return false;
    }
    open_ = true;
    return true;
}

// nextRecord_ is left as it was; the next open reads it again from the header.
void PlayerFile::Close() {
    file_.Close();
    open_ = false;
    index_.clear();
    std::fill(used_.begin(), used_.end(), false);
    current_ = -1;
}

bool PlayerFile::CreateNew() {
    if (!file_.Open(Path()) || !file_.Write(1, EncodeNewPlayerHeader())) {
        ErrMsg(session_.Errors(), kModule, ErrPathFileAccess, file_.ErrorText());
        file_.Close();
        return false;
    }
    // A next record of FirstPlayerRecord means the file holds no player records yet.
    nextRecord_ = FirstPlayerRecord;
    index_.clear();
    std::fill(used_.begin(), used_.end(), false);
    current_ = -1;
    return true;
}

bool PlayerFile::OpenExisting() {
    if (!file_.Open(Path())) {
        ErrMsg(session_.Errors(), kModule, ErrPathFileAccess, file_.ErrorText());
        return false;
    }
    // The file layer restored an interrupted operation while opening; the user is only told, and
    // opening goes on.
    if (file_.RolledBackOnOpen()) {
        session_.Prompts().Show(
            QStringLiteral("The last change to the NFL player file was interrupted before it "
                           "finished. The file has been put back as it was before that change."),
            session_.MessageTitle, MessageIcon::Warning);
    }
    const std::optional<QByteArray> header = file_.Read(1);
    if (!header) {
        ErrMsg(session_.Errors(), kModule, ErrInputPastEnd,
               QStringLiteral("%1 has no header record").arg(Path()));
        file_.Close();
        return false;
    }
    // The header's next record number bounds how many records the single read below fetches.
    nextRecord_ = DecodePlayerHeader(*header);
    // Opening reads only the first columns of each record, all in one read:
    // every kvlbatch command and every start of the program opens the file.
    QByteArray players = file_.ReadRecords(FirstPlayerRecord, nextRecord_ - FirstPlayerRecord);
    // The units were written after the first read, so the records are read again for the index to
    // include them.
    if (UpgradeTeamUnits(players)) {
        players = file_.ReadRecords(FirstPlayerRecord, nextRecord_ - FirstPlayerRecord);
    }
    BuildIndex(players);
    // nextRecord_ is taken again from the header as it now stands on disk; if this read fails the
    // value already held is kept.
    if (const std::optional<QByteArray> again = file_.Read(1)) {
        nextRecord_ = DecodePlayerHeader(*again);
    }
    return true;
}

// Files from before the running-back and wide-receiver units were added get
// them appended once. A new, empty file is left for the load to fill, and
// the units are only added when all of them fit below the record limit.
// `players` holds the file's records from the first player's on; true when
// units were written.
bool PlayerFile::UpgradeTeamUnits(QByteArrayView players) {
    if (nextRecord_ <= FirstPlayerRecord) {
        return false;
    }
    for (qsizetype at = 0; at + PlayerRecordLength <= players.size(); at += PlayerRecordLength) {
        // Bytes 4 to 8 are the player id column; "WRARI" is the id the loop below builds for the
        // WR unit when the team code is "ARI", so finding it means the units are already there.
        if (players.sliced(at + 4, 5) == QByteArrayView("WRARI")) {
            return false;
        }
    }
    // 64 records: e.g. with nextRecord_ at LastPlayerRecord - 63 the last unit lands exactly on
    // LastPlayerRecord and the upgrade still goes ahead.
    constexpr int kUnits = 2 * NflTeamCount;
    if (nextRecord_ + kUnits - 1 > LastPlayerRecord) {
        return false;
    }
    // All the units or none: a failed write puts the file back, and the
    // next open tries again.
    if (!file_.BeginOperation()) {
        ErrMsg(session_.Errors(), kModule, ErrDeviceIo, file_.ErrorText());
        return false;
    }
    const int firstUnit = nextRecord_;
    // Restores nextRecord_ to where the units began and returns true, so OpenExisting rereads the
    // records as the rollback left them.
    const auto fail = [&] {
        ErrMsg(session_.Errors(), kModule, ErrDeviceIo, file_.ErrorText());
        file_.RollBackOperation();
        nextRecord_ = firstUnit;
        return true;
    };
    // Each team gets its RB unit and then its WR unit, so team t's units land at firstUnit + 2t
    // and firstUnit + 2t + 1.
    for (int team = 0; team < NflTeamCount; ++team) {
        const QString code = NflTeamCode(team);
        for (const auto& [unit, name] :
             {std::pair{"RB", "RB Team - "}, std::pair{"WR", "WR Team - "}}) {
            PlayerRecord record;
            ClearNFLORecord(record);
            record.RecordKey = RecordKeyText(nextRecord_);
            record.PlayerId = Fixed(QString::fromLatin1(unit) + code, 5);
            record.PlayerName = Fixed(QString::fromLatin1(name) + code, 20);
            record.NflTeam = code;
            record.Position = QString::fromLatin1(unit);
            record.Salary = 0;
            record.InjuredReserve = 0;
            if (!WriteRecord(nextRecord_, record)) {
                return fail();
            }
            ++nextRecord_;
        }
    }
    // The header moves past the units only after every unit record is written, and the commit
    // comes last.
    if (!WriteNextRecord(nextRecord_) || !file_.CommitOperation()) {
        return fail();
    }
    return true;
}

namespace {

// Only the index columns: decoding whole records would make opening a full
// file and scanning it noticeably slower.
PlayerIndexEntry IndexColumns(QByteArrayView b, int recordNumber) {
    // Fixed byte offsets: key 0 to 3, player id 4 to 8, name 9 to 28, team 29 to 31, position 32
    // to 33.
    return PlayerIndexEntry{DecodeCp1252(b.sliced(0, 4)),  DecodeCp1252(b.sliced(4, 5)),
                            DecodeCp1252(b.sliced(9, 20)), DecodeCp1252(b.sliced(29, 3)),
                            DecodeCp1252(b.sliced(32, 2)), recordNumber};
}

} // namespace

// `players` holds the file's records from the first player's on; the index
// ends where they end.
void PlayerFile::BuildIndex(QByteArrayView players) {
    index_.clear();
    std::fill(used_.begin(), used_.end(), false);
    current_ = -1;
    index_.reserve(static_cast<size_t>(nextRecord_));
    // The count is bounded both by the bytes actually read and by the header, so a short read ends
    // the index early.
    const qsizetype count =
        std::min<qsizetype>(players.size() / PlayerRecordLength, nextRecord_ - FirstPlayerRecord);
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView record = players.sliced(i * PlayerRecordLength, PlayerRecordLength);
        // A blank key marks a deleted or never used slot: it gets no entry and its used flag stays
        // false, so Add can reuse it.
        if (IsBlankKey(DecodeCp1252(record.first(4)))) {
            continue;
        }
        // Records are visited in ascending order, so the index stays sorted by RecordNumber, which
        // the binary searches in EntryOfRecord and InsertEntry rely on.
        const int n = FirstPlayerRecord + int(i);
        index_.push_back(IndexColumns(record, n));
        used_[n] = true;
    }
}

// Reads one record and decodes only the index columns; gives nullopt for a number outside 1 to
// LastPlayerRecord or for a failed read.
std::optional<PlayerIndexEntry> PlayerFile::ReadColumnsAt(int recordNumber) {
    if (recordNumber < 1 || recordNumber > LastPlayerRecord) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = file_.Read(recordNumber);
    if (!bytes) {
        return std::nullopt;
    }
    return IndexColumns(*bytes, recordNumber);
}

std::optional<PlayerRecord> PlayerFile::ReadRecordAt(int recordNumber) {
    if (recordNumber < 1 || recordNumber > LastPlayerRecord) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = file_.Read(recordNumber);
    if (!bytes) {
        return std::nullopt;
    }
    return DecodePlayerRecord(*bytes);
}

// Decodes only the requested week from the record; weeks outside 1 to PlayerWeeks give nullopt
// without any read.
std::optional<WeekStats> PlayerFile::ReadWeekAt(int recordNumber, int week) {
    if (recordNumber < 1 || recordNumber > LastPlayerRecord || week < 1 || week > PlayerWeeks) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = file_.Read(recordNumber);
    if (!bytes) {
        return std::nullopt;
    }
    return DecodePlayerWeek(*bytes, week);
}

// A linear scan from index position `from`, where a negative start counts as 0; the result is an
// index position, not a record number, and -1 when nothing matches.
int PlayerFile::FindEntry(int column, const QString& key, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(index_.size()); ++i) {
        if (ColumnEquals(index_[i].Column(column), key)) {
            return i;
        }
    }
    return -1;
}

// One pass over the index serves every key; each key's list holds the matching index positions in
// index order, and a key given twice gets the same list in both places.
std::vector<std::vector<int>> PlayerFile::FindEntries(int column, const QStringList& keys) const {
    std::vector<std::vector<int>> found(std::size_t(keys.size()));
    // Each key's place in `keys`, by the key as ColumnEquals compares it.
    QHash<QStringView, QList<int>> places;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        places[TrimRightBlanks(keys[k])].append(int(k));
    }
    for (int i = 0; i < static_cast<int>(index_.size()); ++i) {
        const auto it = places.constFind(TrimRightBlanks(index_[std::size_t(i)].Column(column)));
        if (it != places.constEnd()) {
            for (const int k : *it) {
                found[std::size_t(k)].push_back(i);
            }
        }
    }
    return found;
}

std::optional<PlayerRecord> PlayerFile::ReadPlayerByKey(int keyValue) {
    if (keyValue < FirstPlayerRecord || keyValue > LastPlayerRecord) {
        return std::nullopt;
    }
    // Looking the key up in the index means a slot whose record no longer carries this key is not
    // returned.
    const int entry = FindEntry(ColumnRecordKey, RecordKeyText(keyValue));
    if (entry < 0) {
        return std::nullopt;
    }
    return ReadRecordAt(index_[std::size_t(entry)].RecordNumber);
}

// Binary search by record number; -1 when no entry has that number.
int PlayerFile::EntryOfRecord(int recordNumber) const {
    const auto it =
        std::lower_bound(index_.begin(), index_.end(), recordNumber,
                         [](const PlayerIndexEntry& e, int n) { return e.RecordNumber < n; });
    return it != index_.end() && it->RecordNumber == recordNumber
               ? static_cast<int>(it - index_.begin())
               : -1;
}

// While the file layer still reports an operation in progress, the index is left as it is; once
// none remains, the header and index are rebuilt from disk to match the restored file.
bool PlayerFile::RollBackOperation() {
    if (!file_.RollBackOperation()) {
        return false;
    }
    if (file_.InOperation()) {
        return true;
    }
    const std::optional<QByteArray> header = file_.Read(1);
    if (!header) {
        return false;
    }
    nextRecord_ = DecodePlayerHeader(*header);
    BuildIndex(file_.ReadRecords(FirstPlayerRecord, nextRecord_ - FirstPlayerRecord));
    return true;
}

// The file stays open; index-based reads find nothing until the index is rebuilt.
void PlayerFile::ResetIndex() {
    index_.clear();
    std::fill(used_.begin(), used_.end(), false);
    current_ = -1;
}

// Neither nextRecord_ nor the header changes here. The range check inside WriteRecord runs before
// used_ is indexed.
bool PlayerFile::StoreNewRecord(int recordNumber, PlayerRecord& record) {
    record.RecordKey = RecordKeyText(recordNumber);
    if (!WriteRecord(recordNumber, record)) {
        return false;
    }
    used_[recordNumber] = true;
    InsertEntry(record, recordNumber);
    return true;
}

// The value is clamped before use: 0 becomes FirstPlayerRecord, and anything past the last record
// becomes LastPlayerRecord + 1, which means full. The in-memory value changes even when the write
// fails.
bool PlayerFile::WriteNextRecord(int nextRecord) {
    nextRecord_ = std::clamp(nextRecord, FirstPlayerRecord, LastPlayerRecord + 1);
    return file_.Write(1, EncodePlayerHeader(nextRecord_));
}

bool PlayerFile::WriteRecord(int recordNumber, const PlayerRecord& record) {
    if (recordNumber < FirstPlayerRecord || recordNumber > LastPlayerRecord) {
        return false;
    }
    return file_.Write(recordNumber, EncodePlayerRecord(record));
}

// Replaces the entry of an indexed record or inserts a new one at its sorted place; either way
// current_ then points at it.
void PlayerFile::InsertEntry(const PlayerRecord& record, int recordNumber) {
    const auto it =
        std::lower_bound(index_.begin(), index_.end(), recordNumber,
                         [](const PlayerIndexEntry& e, int n) { return e.RecordNumber < n; });
    if (it != index_.end() && it->RecordNumber == recordNumber) {
        *it = MakeIndexEntry(record, recordNumber);
        current_ = static_cast<int>(it - index_.begin());
        return;
    }
    current_ =
        static_cast<int>(index_.insert(it, MakeIndexEntry(record, recordNumber)) - index_.begin());
}

// A closed file gives StatusFailure + ErrBadFileName; every outcome is also kept in Status.
int PlayerFile::PlayerAccess(int action) {
    if (!open_) {
        return Status = StatusFailure + ErrBadFileName;
    }
    switch (action) {
    case AddPlayer:
        return Status = Add();
    case UpdatePlayer:
        return Status = Update();
    case DeletePlayer:
        return Status = Delete();
    case ReadPlayer:
        return Status = Read(false);
    case ReadNextPlayer:
        return Status = ReadNext();
    case FindPlayer:
        return Status = Read(true);
    case ReadFirstPlayer:
        return Status = ReadFirst();
    default:
        session_.Prompts().Show(QStringLiteral("Action code not recognized! Code=") +
                                    QString::number(action),
                                QStringLiteral("Invalid Code"));
        return Status = StatusUnknownAction;
    }
}

// Takes the lowest free slot, so deleted slots are reused before the file grows. E.g. with slots
// First to First+9 used and First+3 deleted, the new player goes to First+3 and the header is not
// rewritten.
int PlayerFile::Add() {
    int slot = FirstPlayerRecord;
    while (slot <= LastPlayerRecord && used_[slot]) {
        ++slot;
    }
    if (slot > LastPlayerRecord) {
        session_.Prompts().Show(QString::fromLatin1(NoUniqueKeysMessage), session_.MessageTitle);
        return StatusNotFound;
    }
    Buffer.RecordKey = RecordKeyText(slot);
    Buffer.Position = Buffer.Position.toUpper();
    if (!WriteRecord(slot, Buffer)) {
        return StatusFailure + ErrDeviceIo;
    }
    used_[slot] = true;
    // Only a slot at or past nextRecord_ advances the header, to slot + 1.
    if (slot >= nextRecord_ && !WriteNextRecord(slot + 1)) {
        return StatusFailure + ErrDeviceIo;
    }
    // While SuspendIndex is set, the used flag still changes but the index does not, so later Adds
    // never reuse this slot.
    if (!SuspendIndex) {
        InsertEntry(Buffer, slot);
    }
    return StatusDone;
}

// The record written is always the one the buffer's key names, never the
// position of the last read, so that a read of another player in between
// cannot make an update overwrite that player.
int PlayerFile::Update() {
    const int slot = KeyNumber(Buffer.RecordKey);
    // The key must name an occupied slot below nextRecord_; anything else is reported as not
    // found, and nothing is written.
    if (slot < FirstPlayerRecord || slot >= nextRecord_ || !used_[slot]) {
        return StatusNotFound;
    }
    Buffer.RecordKey = RecordKeyText(slot);
    // Position codes are compared as stored; a typed "qb" would match nothing.
    Buffer.Position = Buffer.Position.toUpper();
    if (!WriteRecord(slot, Buffer)) {
        return StatusFailure + ErrDeviceIo;
    }
    // Only an indexed record's entry is refreshed; while SuspendIndex is set the index keeps its
    // old columns.
    if (!SuspendIndex) {
        const int entry = EntryOfRecord(slot);
        if (entry >= 0) {
            index_[entry] = MakeIndexEntry(Buffer, slot);
            current_ = entry;
        }
    }
    return StatusDone;
}

int PlayerFile::Delete() {
    // The entry is found by the key's number, and the stored key text must also match the
    // buffer's, ignoring padding.
    const int entry = EntryOfRecord(KeyNumber(Buffer.RecordKey));
    if (entry < 0 || !ColumnEquals(index_[entry].RecordKey, Buffer.RecordKey)) {
        return StatusFailure + 3;
    }
    const int slot = index_[entry].RecordNumber;
    index_.erase(index_.begin() + entry);
    // The next ReadNextPlayer continues with the entry after the deleted one.
    current_ = entry - 1;
    // The slot is overwritten with a cleared record, which a later read by key no longer accepts;
    // Buffer is left cleared.
    ClearNFLORecord(Buffer);
    if (!WriteRecord(slot, Buffer)) {
        return StatusFailure + ErrDeviceIo;
    }
    used_[slot] = false;
    return StatusDone;
}

// Expects current_ to be a valid index position; every caller sets it just before.
int PlayerFile::LoadCurrent() {
    const std::optional<PlayerRecord> record = ReadRecordAt(index_[current_].RecordNumber);
    if (!record) {
        return StatusFailure + ErrInputPastEnd;
    }
    Buffer = *record;
    return StatusDone;
}

// Decodes only weeks firstWeek to lastWeek into `record`, leaving Buffer and current_ alone;
// `record` is unchanged when the read fails.
int PlayerFile::ReadPlayerWeeks(int key, int firstWeek, int lastWeek, PlayerRecord& record) {
    if (!open_) {
        return StatusFailure + ErrBadFileName;
    }
    // The same tests as Read's by record key.
    if (key < FirstPlayerRecord || key >= nextRecord_) {
        return StatusNotFound;
    }
    const std::optional<QByteArray> bytes = file_.Read(key);
    if (!bytes) {
        return StatusNotFound;
    }
    PlayerRecord read = DecodePlayerRecord(*bytes, firstWeek, lastWeek);
    // A deleted slot's record no longer carries its own number, so this test rejects it.
    if (KeyNumber(read.RecordKey) != key) {
        return StatusNotFound;
    }
    record = std::move(read);
    return StatusDone;
}

// A whole-key read goes straight to the slot; every other search scans the index for the first
// exact or prefix match in the chosen column.
int PlayerFile::Read(bool prefix) {
    if (!prefix && Column == ColumnRecordKey) {
        // A key names a record only inside the used range and only when the
        // record there still carries that key (a deleted player's does not).
        const int slot = KeyNumber(Key);
        if (slot < FirstPlayerRecord || slot >= nextRecord_) {
            return StatusNotFound;
        }
        const std::optional<PlayerRecord> record = ReadRecordAt(slot);
        if (!record || KeyNumber(record->RecordKey) != slot) {
            return StatusNotFound;
        }
        Buffer = *record;
        const int entry = EntryOfRecord(slot);
        // The cursor moves only when the record has an index entry, e.g. not while the index is
        // suspended.
        if (entry >= 0) {
            current_ = entry;
        }
        return StatusDone;
    }
    // The first match in index order is the one with the lowest record number.
    int found = -1;
    for (int i = 0; i < static_cast<int>(index_.size()); ++i) {
        const QString& value = index_[i].Column(Column);
        if (prefix ? ColumnStartsWith(value, Key) : ColumnEquals(value, Key)) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        return StatusNotFound;
    }
    current_ = found;
    return LoadCurrent();
}

// A blank Key steps to the next entry; otherwise it finds the next exact match of Column and Key,
// even after a prefix FindPlayer search.
int PlayerFile::ReadNext() {
    const int start = current_ + 1;
    int found = -1;
    if (IsBlankKey(Key)) {
        found = start < static_cast<int>(index_.size()) ? start : -1;
    } else {
        found = FindEntry(Column, Key, start);
    }
    if (found < 0) {
        return StatusNotFound;
    }
    current_ = found;
    return LoadCurrent();
}

// Starts the cursor at the lowest-numbered indexed record.
int PlayerFile::ReadFirst() {
    if (index_.empty()) {
        return StatusNotFound;
    }
    current_ = 0;
    return LoadCurrent();
}

} // namespace kvl
