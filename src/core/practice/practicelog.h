#pragma once

#include "core/practice/passresult.h"

#include <QString>

#include <optional>
#include <vector>

/// The passes played on one score, kept in a small file of its own under
/// the program's data folder: named by a hash of the score's path, with
/// that path in its first line so the file says what it belongs to.
///
/// The file is appended to, never rewritten: one record a line, each line
/// one write() on a file opened for appending, so two running copies never
/// interleave or lose each other's lines, and a pass costs the same however
/// long the log has grown. It is the one file not saved through QSaveFile:
/// rewriting the whole log for every pass would cost more as it grows and
/// drop what another copy appended meanwhile. A line torn by a kill or a
/// crash is skipped when read; every other line stays.
class PracticeLog
{
public:
    /// The first line's first field, then the form's version.
    static constexpr const char *kMagic = "velmora-practice-log";
    static constexpr int kVersion = 1;

    /// Where the logs live: the data folder's practice/.
    static QString defaultFolder();
    /// The key of the score at `scorePath`: its absolute canonical path (the
    /// cleaned absolute path while the file does not exist yet).
    static QString keyOf(const QString &scorePath);

    /// The log of the score at `scorePath`, in `folder`.
    explicit PracticeLog(const QString &scorePath, const QString &folder = defaultFolder());

    const QString &scoreKey() const { return key_; }
    const QString &filePath() const { return file_; }

    /// Appends `pass`, creating the folder and the file as needed; false,
    /// with `error` saying why, when it could not be written (a full disk,
    /// a folder that cannot be written).
    bool append(const PassResult &pass, QString *error = nullptr) const;
    /// Every whole record, in the order written; none when there is no log.
    std::vector<PassResult> read() const;

    /// A pass as one line of the file, ending in a line feed.
    static QByteArray recordLine(const PassResult &pass);
    /// The pass a line holds (without its line feed); nothing for a line
    /// that is not a whole record.
    static std::optional<PassResult> parseRecord(const QByteArray &line);

private:
    QByteArray headerLine() const;
    bool createWithHeader(QString *error) const;

    QString key_;
    QString folder_;
    QString file_;
};
