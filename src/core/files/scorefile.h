#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/// The encodings a score file can be in; Cp932 and Utf8Unmarked have no mark.
enum class ScoreEncoding { Cp932, Utf8, Utf16LE, Utf16BE, Utf8Unmarked };

/// The break a score file's lines end with.
enum class LineEnd { CrLf, Lf, Cr };

/// The bytes a line was read from, and the break that followed it.
struct LineBytes
{
    QByteArray text;
    QByteArray end; ///< empty after the last line
};

/// A score file's bytes decoded into lines, or why they could not be.
struct DecodedScore
{
    QStringList lines;
    /// Line by line the bytes of `lines`, so that a line whose text did not
    /// change can be written back as it was (several bytes can read as one
    /// character); empty when the bytes could not be matched to the lines.
    std::vector<LineBytes> lineBytes;
    ScoreEncoding encoding = ScoreEncoding::Utf8Unmarked;
    LineEnd lineEnd = LineEnd::CrLf; ///< the first break's; CR LF without one
    QString error; ///< empty when the bytes decoded
};

/// Lines encoded for writing, and the encoding actually used.
struct EncodedScore
{
    QByteArray bytes;
    ScoreEncoding encoding = ScoreEncoding::Cp932;
    bool readsBack = true; ///< false when a reading would guess another encoding (see Rewrite::keepEncoding)
};

/// What writing lines keeps of the file they were read from.
struct Rewrite
{
    /// A line whose text is that of a line read is written as the bytes it
    /// was read from; a changed Windows-31J line writes each character in
    /// the form the file used for it, where a character has two.
    const DecodedScore *read = nullptr;
    /// Each line ends with the break it was read with (the lines are those
    /// read, some of them changed).
    bool keepBreaks = false;
    /// Windows-31J stays Windows-31J even when a reading of the bytes would
    /// now guess UTF-8; EncodedScore::readsBack then says so.
    bool keepEncoding = false;
};

/// A leading mark picks UTF-8 or UTF-16. Without one, bytes that are valid
/// UTF-8 are UTF-8, the others Windows-31J; bytes that are neither are an
/// error. U+0000 is dropped; lines end at CR LF, CR, LF or U+2029, and a text
/// ending in CR LF or in its first break's kind gets one more, empty, line.
DecodedScore decodeScore(const QByteArray &bytes);

/// Joins the lines by `lineEnd`, or by the breaks read when `rewrite` keeps
/// them; UTF-8 (but Utf8Unmarked) and UTF-16 get their mark. Text without a
/// mark that would not read back unchanged is written as UTF-8 with its mark
/// instead, unless `rewrite` keeps Windows-31J (see Rewrite).
EncodedScore encodeScore(const QStringList &lines, ScoreEncoding encoding, LineEnd lineEnd,
                         const Rewrite &rewrite = {});

/// The file that keeps the score text between runs. It remembers the
/// encoding and line end it was read with and writes back with them; a file
/// that was not read is written as UTF-8 without a mark, lines ending in LF.
class ScoreFile
{
public:
    /// <XDG data home>/velmora/Velmora.txt
    static QString defaultPath();

    explicit ScoreFile(QString path);

    const QString &path() const { return m_path; }
    ScoreEncoding encoding() const { return m_encoding; }
    LineEnd lineEnd() const { return m_lineEnd; }

    /// Whether there is a file to load; a directory is not one.
    bool exists() const;

    /// Reads the whole file; on failure `error` names the path and the reason.
    bool load(QStringList &lines, QString &error);

    /// Replaces the file atomically, creating its folder. On failure the
    /// previous file stays as it was and `error` names the path and the reason.
    bool save(const QStringList &lines, QString &error);

    /// What the disk holds now against what was last read or saved.
    enum class DiskState {
        AsKnown, ///< the same bytes, or still no file where there was none
        Changed, ///< other bytes, a file where there was none, or unreadable
        Gone,    ///< the file that was read or saved is not there any more
    };
    DiskState diskState() const;

private:
    QString m_path;
    ScoreEncoding m_encoding = ScoreEncoding::Utf8Unmarked;
    LineEnd m_lineEnd = LineEnd::Lf;
    std::optional<QByteArray> m_onDisk; // as read or saved; none before
    DecodedScore m_read;                // the same, line by line
};
