#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class QLockFile;

namespace plataforma {

// The user's roaming application-data folder (XDG_DATA_HOME, default ~/.local/share on Linux),
// without a trailing separator; empty when it cannot be determined.
QString pastaDadosUsuario();

// The user's documents folder (XDG_DOCUMENTS_DIR on Linux), or the home folder when it is missing:
// where save dialogs open.
QString pastaDocumentos();

// The platform's path separator as text ("/" or "\").
QString separador();

// The file name part of a path: the text after its last separator.
QString nomeArquivo(const QString &caminho);

// The running executable's file name without its extension.
QString nomeExecutavel();

// Creates a folder together with any missing parents; true when it exists afterwards.
bool criaCaminho(const QString &pasta);

// Deletes the files of `pasta` matching `filtro` ("fileVRP*.pdf") last written before `limite`;
// gives the number deleted.
int apagaAnteriores(const QString &pasta, const QString &filtro, const QDateTime &limite);

// A folder of one running copy's own below `base`, named "<process>-<n>", announced by a lock
// file beside it ("<process>-<n>.lock") that the copy holds while it runs. The operating system
// lets go of the lock when a copy dies, so the other copies can tell who is still running.
class PastaExecucao {
public:
    explicit PastaExecucao(const QString &base);
    // Lets go of the lock; the folder goes with it when nothing was left inside.
    ~PastaExecucao();
    PastaExecucao(const PastaExecucao &) = delete;
    PastaExecucao &operator=(const PastaExecucao &) = delete;

    bool valida() const { return !m_caminho.isEmpty(); }
    // ends with the separator; empty when the folder could not be made
    const QString &caminho() const { return m_caminho; }

    // When the other copies still running below `base` started, oldest first. The locks of
    // copies that ended are cleared on the way, with their folders when empty.
    QList<QDateTime> outrasEmExecucao() const;

private:
    QString m_base;
    QString m_nome;
    QString m_caminho;
    std::unique_ptr<QLockFile> m_trava;
};

} // namespace plataforma
