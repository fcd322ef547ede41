/*
 * Implements the file-system service over Qt's file classes: existence checks, folder creation,
 * copies, deletes, listing, sizes, whole-file reads and writes, appends and a lock shared across
 * processes. Both copy methods first ask alvoDaCopia whether the target may be written. They then
 * stream the source in 64 KiB blocks through copiaConteudo into a file beside the target, which
 * replaces the target only once it is complete. The methods keep no state between calls, and
 * failures come back as false, -1 or an empty array rather than as exceptions.
 */
#include "FileService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace plataforma {

bool FileService::arquivoExiste(const QString &caminho) const
{
    if (caminho.isEmpty())
        return false;
    const QFileInfo info(caminho);
    // exists() alone would also accept a folder; isFile() keeps the answer to ordinary files.
    return info.exists() && info.isFile();
}

bool FileService::pastaExiste(const QString &caminho) const
{
    if (caminho.isEmpty())
        return false;
    const QFileInfo info(caminho);
    return info.exists() && info.isDir();
}

bool FileService::criaPasta(const QString &caminho) const
{
    if (caminho.isEmpty())
        return false;
    QDir dir(caminho);
    // An existing folder counts as success, so calling this twice is harmless.
    if (dir.exists())
        return true;
    // mkdir makes one level only: when the parent is missing it fails, unlike criaCaminho, which
    // uses mkpath.
    return QDir().mkdir(caminho);
}

namespace {

// Livre: the target may be written; Recusado: the copy must fail; OProprio: the target is the
// source itself, so the copy succeeds without writing anything.
enum class Alvo { Livre, Recusado, OProprio };

// What a copy may do with `destino`: write it, refuse, or nothing at all (it is the source itself).
Alvo alvoDaCopia(const QString &origem, const QString &destino, bool sobrescrever)
{
    const QFileInfo alvo(destino);
    if (!alvo.exists())
        return Alvo::Livre;
    // A folder is never replaced, even when sobrescrever is true.
    if (!sobrescrever || alvo.isDir())
        return Alvo::Recusado;
    // Canonical paths resolve links and dot segments, so "a/b" and "a/./b" count as the same file.
    return QFileInfo(origem).canonicalFilePath() == alvo.canonicalFilePath() ? Alvo::OProprio : Alvo::Livre;
}

bool copiaConteudo(QFile &entrada, QFileDevice &saida)
{
    // One 64 KiB buffer is reused for every block, so a large file is never held whole in memory.
    char bloco[64 * 1024];
    for (;;) {
        // read answers -1 on error and 0 at end of file; a short write below also counts as
        // failure.
        const qint64 lidos = entrada.read(bloco, sizeof bloco);
        if (lidos < 0)
            return false;
        if (lidos == 0)
            return true;
        if (saida.write(bloco, lidos) != lidos)
            return false;
    }
}

} // namespace

bool FileService::copiaArquivo(const QString &origem, const QString &destino, bool sobrescrever) const
{
    if (!arquivoExiste(origem) || destino.isEmpty())
        return false;
    // OProprio becomes success and Recusado becomes failure; only Livre goes on to write.
    if (const Alvo alvo = alvoDaCopia(origem, destino, sobrescrever); alvo != Alvo::Livre)
        return alvo == Alvo::OProprio;
    // Copy to a temporary file beside the target first, so a failed copy never destroys the
    // file it was meant to replace.
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        return false;
    QSaveFile saida(destino);
    // Keeps QSaveFile from writing straight into the target when it cannot make a temporary file
    // beside it; the open fails instead.
    saida.setDirectWriteFallback(false);
    if (!saida.open(QIODevice::WriteOnly))
        return false;
    if (!copiaConteudo(entrada, saida)) {
        // Discards the temporary file, so the old target stays as it was.
        saida.cancelWriting();
        return false;
    }
    return saida.commit();
}

bool FileService::copiaDeTrabalho(const QString &origem, const QString &destino) const
{
    if (!arquivoExiste(origem) || destino.isEmpty())
        return false;
    // Overwriting is always allowed here, so only an existing folder refuses the copy.
    if (const Alvo alvo = alvoDaCopia(origem, destino, true); alvo != Alvo::Livre)
        return alvo == Alvo::OProprio;
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        return false;
    // Written beside the target and renamed over it, as copiaArquivo does, so nobody ever sees
    // half a copy; but never flushed to the disk, which costs milliseconds at every start.
    const QString parcial = destino + QStringLiteral(".parcial");
    // A leftover .parcial file would make the NewOnly open below fail, so it is removed first.
    QFile::remove(parcial);
    QFile saida(parcial);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // flush only hands Qt's buffer to the operating system; nothing forces the data onto the disk.
    const bool copiou = copiaConteudo(entrada, saida) && saida.flush();
    saida.close();
    std::error_code erro;
    if (copiou)
        std::filesystem::rename(QFile::encodeName(parcial).toStdString(), QFile::encodeName(destino).toStdString(), erro);
    if (!copiou || erro) {
        QFile::remove(parcial);
        return false;
    }
    return true;
}

bool FileService::apagaArquivo(const QString &caminho) const
{
    if (!arquivoExiste(caminho))
        return false;
    const QFileInfo info(caminho);
    // A read-only file is left alone rather than having its permissions changed in order to delete
    // it.
    if (!info.isWritable())
        return false;
    return QFile::remove(caminho);
}

QStringList FileService::listaArquivos(const QString &pasta) const
{
    // Gives names only, of files including hidden ones, sorted by name; a missing folder gives an
    // empty list.
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

qint64 FileService::tamanho(const QString &caminho) const
{
    const QFileInfo info(caminho);
    // A folder also gives -1.
    if (!info.exists() || !info.isFile())
        return -1;
    return info.size();
}

QByteArray FileService::leBytes(const QString &caminho, bool *ok) const
{
    QFile arquivo(caminho);
    const bool aberto = arquivo.open(QIODevice::ReadOnly);
    // `ok` tells a failed open apart from an empty file, because both return an empty array.
    if (ok)
        *ok = aberto;
    return aberto ? arquivo.readAll() : QByteArray();
}

bool FileService::gravaBytes(const QString &caminho, const QByteArray &bytes) const
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    if (arquivo.write(bytes) != bytes.size()) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

bool FileService::acrescentaBytes(const QString &caminho, const QByteArray &bytes) const
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool ok = arquivo.write(bytes) == bytes.size();
    arquivo.close();
    // close() flushes the buffer, and a failed flush shows only in error(), so the error is
    // checked after closing.
    return ok && arquivo.error() == QFileDevice::NoError;
}

bool FileService::comTrava(const QString &caminho, const std::function<bool()> &acao) const
{
    QLockFile trava(caminho + QStringLiteral(".lock"));
    // a lock left by a copy that died is taken over
    trava.setStaleLockTime(30000);
    // Waits up to 10 s for another holder; acao runs only while the lock is held, and the lock is
    // released when trava goes out of scope.
    if (!trava.tryLock(10000))
        return false;
    return acao();
}

} // namespace plataforma
