#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

/// Keeps a copy of the score text on disk while the window is open, so that
/// a run that does not end normally loses at most the last pause's typing.
/// The copy is written once a pause after changes has lasted `kPause`,
/// atomically, and synced with its folder.
class RecoveryFile : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPause{2000};

    /// <XDG state home>/velmora/recovery.txt
    static QString defaultPath();

    /// `text` gives the text to keep when a pause has lasted.
    RecoveryFile(QString path, std::function<QString()> text, QObject *parent = nullptr);

    const QString &path() const { return m_path; }

    /// The text an earlier run kept; none when there is no file. A file that
    /// cannot be read gives none too, and `error` names the path and the reason.
    std::optional<QString> read(QString &error) const;

    /// The text has changed: it is written when the pause has lasted.
    void changed();
    /// Writes a change that is still waiting for its pause.
    void flush();
    /// Forgets any waiting change and removes the file.
    void discard();

private:
    void write();

    QString m_path;
    std::function<QString()> m_text;
    QTimer m_pause;
    bool m_failureReported = false;
};
