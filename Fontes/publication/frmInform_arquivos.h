#pragma once
// The file list of the publication dialog: the files of this publication, one record of settings
// per file, the files dropped in, switching the current file, and the edits of description, dates
// and observation that go into the current file's record. The dialog places the controls and
// hands them over; the folders and recipients of a file are put back by the restorers it gives.
#include "publication/frmInform_contexto.h"

#include <QList>
#include <QObject>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class SeletorData;

class InformArquivos : public QObject {
    Q_OBJECT
public:
    struct Controles {
        QListWidget *lstArquivos = nullptr;
        QLineEdit *txtDescricao = nullptr;
        SeletorData *dtpAtivacao = nullptr;
        SeletorData *dtpExpiracao = nullptr;
        QPlainTextEdit *txtObs = nullptr;
        QLabel *iblObsChars = nullptr;
    };
    // Puts back a part of a file's settings (its folders, its recipients) on a switch.
    using Restaura = std::function<void(const publicacao::DadosArquivo &dados)>;

    InformArquivos(ContextoInform &contexto, const Controles &controles, QList<Restaura> restauradores,
                   QObject *pai);

    // The list holds the captured document alone, checked and current.
    void Inicia(const QString &capturado);

    // one record per entry of the list, in the same order
    const QList<publicacao::DadosArquivo> &Dados() const { return m_dados; }
    // the record of the current entry; null while the list has none
    publicacao::DadosArquivo *atual();
    // the records of the checked entries, in list order
    QList<const publicacao::DadosArquivo *> marcados() const;
    // the path of the list's first file, or `padrao` while the list is empty
    QString primeiro(const QString &padrao) const;

    // events
    void lstArquivos_OLEDragDrop(const QStringList &caminhos);
    void lstArquivos_Click();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void AdicionaArquivo(const publicacao::DadosArquivo &dados, bool marcado);
    void txtDescricao_Change();
    void txtObs_Change();
    void dtpAtivacao_Change();
    void dtpExpiracao_Change();

    ContextoInform &m_ctx;
    Controles c;
    QList<Restaura> m_restauradores;
    QList<publicacao::DadosArquivo> m_dados;
    // where files are dropped; compared only, since the filter still hears it while the list dies
    const QObject *m_areaSoltura = nullptr;
};
