/*
 * Gathers the program's path helpers together with PastaExecucao, the per-run folder through which
 * copies of the program running at the same time can see one another. A PastaExecucao claims a
 * name "<pid>-<n>" by taking a lock file in base and then making the folder of that name. It holds
 * the lock for its whole lifetime and releases it in the destructor, after removing the folder if
 * it is empty. outrasEmExecucao reads the same lock files from the other side: a lock it can take
 * belongs to a copy that has ended, and one it cannot take belongs to a copy still running.
 */
#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>

namespace plataforma {

QString pastaDocumentos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when Qt names no documents folder or the named folder does not
    // exist.
    return !documentos.isEmpty() && QDir(documentos).exists() ? documentos : QDir::homePath();
}

QString pastaDadosUsuario()
{
#ifdef Q_OS_WIN
    const QString base = qEnvironmentVariable("APPDATA");
#else
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            return QString();
        base = home + QStringLiteral("/.local/share");
    }
#endif
    if (base.isEmpty())
        return QString();
    QString caminho = QDir::toNativeSeparators(QDir::cleanPath(base));
    // The size check keeps a lone root "/" from being stripped to nothing.
    while (caminho.size() > 1 && caminho.endsWith(separador()))
        caminho.chop(1);
    return caminho;
}

QString separador()
{
    return QString(QDir::separator());
}

QString nomeArquivo(const QString &caminho)
{
    // Only the native separator counts, so on Windows a path written with "/" comes back whole.
    const int ultimo = caminho.lastIndexOf(QDir::separator());
    return ultimo < 0 ? caminho : caminho.mid(ultimo + 1);
}

QString nomeExecutavel()
{
    // Without a QCoreApplication the executable path cannot be asked for, so a fixed name is used
    // instead.
    const QString exe = QCoreApplication::instance()
        ? QCoreApplication::applicationFilePath() : QString();
    const QString nome = exe.isEmpty() ? QStringLiteral("vorlin-printer") : QFileInfo(exe).fileName();
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    // ponto > 0 keeps a name whose only dot is its first character whole; "prog.exe" gives "prog".
    return ponto > 0 ? nome.left(ponto) : nome;
}

bool criaCaminho(const QString &pasta)
{
    // mkpath also succeeds when the folder already exists.
    return !pasta.isEmpty() && QDir().mkpath(pasta);
}

int apagaAnteriores(const QString &pasta, const QString &filtro, const QDateTime &limite)
{
    int apagados = 0;
    const QDir dir(pasta);
    const QFileInfoList arquivos = dir.entryInfoList({filtro}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : arquivos) {
        // A file that cannot be removed is skipped and is not counted.
        if (info.lastModified() < limite && QFile::remove(info.absoluteFilePath()))
            ++apagados;
    }
    return apagados;
}

namespace {

const QString kExtensaoTrava = QStringLiteral(".lock");

// Process-wide, so two copies' worth of objects in one process never pick the same name.
std::atomic<int> g_proximaPasta{0};

} // namespace

PastaExecucao::PastaExecucao(const QString &base) : m_base(base)
{
    // When base cannot be made, the object stays invalid with an empty caminho.
    if (!criaCaminho(base))
        return;
    const QString processo = QString::number(QCoreApplication::applicationPid());
    // The counter rises on every try, so names held by live copies are stepped past; after 1000
    // failed tries the object stays invalid.
    for (int tentativa = 0; tentativa < 1000; ++tentativa) {
        // For example, pid 4321 with the counter at 0 gives "4321-0"; names are appended straight
        // onto base, so base is expected to end with a separator.
        const QString nome = processo + QLatin1Char('-') + QString::number(g_proximaPasta++);
        auto trava = std::make_unique<QLockFile>(base + nome + kExtensaoTrava);
        // only a dead owner frees a lock, however long a copy runs
        trava->setStaleLockTime(0);
        // With no wait, a name locked by a live copy simply moves on to the next number.
        if (!trava->tryLock(0))
            continue;
        // a folder left with files by a copy that died is not taken over
        const QString caminho = base + nome + separador();
        // mkdir fails when the folder already exists; an existing empty folder is reused.
        if (!QDir().mkdir(base + nome) && !QDir(caminho).isEmpty())
            continue;
        m_nome = nome;
        m_caminho = caminho;
        m_trava = std::move(trava);
        return;
    }
}

PastaExecucao::~PastaExecucao()
{
    if (!valida())
        return;
    // rmdir removes only an empty folder, so any files left inside stay where they are.
    QDir().rmdir(m_base + m_nome);
    m_trava->unlock();
}

QList<QDateTime> PastaExecucao::outrasEmExecucao() const
{
    QList<QDateTime> inicios;
    const QDir dir(m_base);
    const QStringList travas = dir.entryList({QLatin1Char('*') + kExtensaoTrava}, QDir::Files | QDir::Hidden);
    for (const QString &arquivo : travas) {
        const QString nome = arquivo.chopped(kExtensaoTrava.size());
        // This copy's own lock is skipped.
        if (valida() && nome == m_nome)
            continue;
        const QString caminho = dir.filePath(arquivo);
        QLockFile trava(caminho);
        trava.setStaleLockTime(0);
        // With a stale time of 0, the lock can be taken only when no live process holds it.
        if (trava.tryLock(0)) {
            // that copy ended: its lock goes, and its folder when nothing was left inside
            dir.rmdir(nome);
            trava.unlock();
            continue;
        }
        // Only a lock held by a live copy counts; other errors, such as a lack of permission, are
        // left out.
        if (trava.error() == QLockFile::LockFailedError)
            inicios << QFileInfo(caminho).lastModified();
    }
    std::sort(inicios.begin(), inicios.end());
    return inicios;
}

} // namespace plataforma
