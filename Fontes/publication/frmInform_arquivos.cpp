// The publication dialog's file list.
#include "publication/frmInform_arquivos.h"

#include "publication/DataTexto.h"
#include "publication/SeletorData.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QUrl>

using publicacao::DadosArquivo;

namespace {

// The limit counts the observation in its CR LF form, so each line break uses two characters:
// "ab", a break, then "cd" counts 6, and the label shows 994.
constexpr int kMaxObs = 1000;

// The observation as the portal gets it: lines end in CR LF, and each counts two characters.
QString comCrLf(const QString &texto)
{
    QString t = texto;
    // Existing CR LF pairs are folded to LF first, so the next replace does not turn them into CR
    // CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QString semCrLf(const QString &texto)
{
    QString t = texto;
    // The inverse for the editor, which holds LF-only text.
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::optional<QDate> dataDe(const QString &texto)
{
    return publicacao::leData(texto);
}

QString textoDe(const std::optional<QDate> &data)
{
    // A missing date is stored as an empty string.
    return data ? publicacao::textoData(*data) : QString();
}

} // namespace

InformArquivos::InformArquivos(ContextoInform &contexto, const Controles &controles, QList<Restaura> restauradores,
                               QObject *pai)
    : QObject(pai), m_ctx(contexto), c(controles), m_restauradores(std::move(restauradores))
{
    // Drops arrive at the viewport, not the list widget, so the filter sits there; the pointer is
    // kept only to compare objects in eventFilter.
    m_areaSoltura = c.lstArquivos->viewport();
    c.lstArquivos->viewport()->installEventFilter(this);
    // Every change of current row, including setCurrentRow in Inicia, runs the restore of that
    // file's settings.
    connect(c.lstArquivos, &QListWidget::currentRowChanged, this, [this] { lstArquivos_Click(); });
    connect(c.txtDescricao, &QLineEdit::textChanged, this, [this] { txtDescricao_Change(); });
    connect(c.txtObs, &QPlainTextEdit::textChanged, this, [this] { txtObs_Change(); });
    connect(c.dtpAtivacao, &SeletorData::mudou, this, [this] { dtpAtivacao_Change(); });
    connect(c.dtpExpiracao, &SeletorData::mudou, this, [this] { dtpExpiracao_Change(); });
}

void InformArquivos::Inicia(const QString &capturado)
{
    // The list and m_dados are cleared together, so that item i of the list and record i stay
    // paired.
    c.lstArquivos->clear();
    m_dados.clear();
    AdicionaArquivo(DadosArquivo::capturado(capturado), true);
    c.lstArquivos->setCurrentRow(0);
}

DadosArquivo *InformArquivos::atual()
{
    const int linha = c.lstArquivos->currentRow();
    // Null for no current row (-1) or for a row beyond the records.
    return linha >= 0 && linha < m_dados.size() ? &m_dados[linha] : nullptr;
}

QList<const DadosArquivo *> InformArquivos::marcados() const
{
    QList<const DadosArquivo *> r;
    // Walks only the indices both the list and the records have, so a mismatch in their counts
    // cannot index past m_dados.
    for (int i = 0; i < c.lstArquivos->count() && i < m_dados.size(); ++i) {
        if (c.lstArquivos->item(i)->checkState() == Qt::Checked)
            r << &m_dados[i];
    }
    return r;
}

QString InformArquivos::primeiro(const QString &padrao) const
{
    return m_dados.isEmpty() ? padrao : m_dados.first().Arquivo;
}

bool InformArquivos::eventFilter(QObject *objeto, QEvent *evento)
{
    // The viewport's last events come from ~QWidget, when the list is no longer a list: its
    // members are not called here.
    const QEvent::Type tipo = evento->type();
    // Other objects and other event types go to the base filter untouched.
    if (objeto != m_areaSoltura || (tipo != QEvent::DragEnter && tipo != QEvent::DragMove && tipo != QEvent::Drop))
        return QObject::eventFilter(objeto, evento);
    auto *arraste = static_cast<QDropEvent *>(evento);
    // Drags without URLs are left to the list's own handling.
    if (!arraste->mimeData()->hasUrls())
        return false;
    // Accepting on DragEnter and DragMove is what allows the Drop to arrive at all.
    arraste->acceptProposedAction();
    if (tipo == QEvent::Drop) {
        QStringList caminhos;
        // Only local files are kept; other URLs are skipped without a message.
        for (const QUrl &url : arraste->mimeData()->urls()) {
            if (url.isLocalFile())
                caminhos << url.toLocalFile();
        }
        lstArquivos_OLEDragDrop(caminhos);
    }
    return true;
}

void InformArquivos::AdicionaArquivo(const DadosArquivo &dados, bool marcado)
{
    // The record is appended before the item, so the new item's row equals its record's index in
    // m_dados.
    m_dados << dados;
    auto *item = new QListWidgetItem(publicacao::NomeNaLista(dados.Arquivo));
    // Items are checkable but not editable; entries added by a drop start unchecked, and only the
    // captured file starts checked.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    c.lstArquivos->addItem(item);
}

void InformArquivos::lstArquivos_OLEDragDrop(const QStringList &caminhos)
{
    m_ctx.passo(QStringLiteral("lstArquivos_OLEDragDrop"), [&] {
        for (const QString &caminho : caminhos) {
            // Quotes are still refused (the rest of the drop is left out); "#", "&" and "%" now
            // reach the portal escaped, as the name was given.
            for (const QChar ch : {QLatin1Char('\''), QLatin1Char('"')}) {
                // The return leaves the whole lambda, so the refused path and every path after it
                // are skipped. Example: dropping a, b'c and d adds only a.
                if (caminho.contains(ch)) {
                    m_ctx.mostra(QStringLiteral("Não são permitidos arquivos com caracteres especiais ('\"#&%)"),
                                 plataforma::Icone::Informacao);
                    return;
                }
            }
            AdicionaArquivo(DadosArquivo::arrastado(caminho), false);
        }
    });
}

void InformArquivos::lstArquivos_Click()
{
    // With fewer than two entries there is nothing to switch between.
    if (c.lstArquivos->count() < 2 || !atual())
        return;
    const QString proc = QStringLiteral("lstArquivos_Click");
    // A copy, because each control set below fires its change handler, and that handler writes
    // back into the live record while it is still being read.
    const DadosArquivo dados = *atual();
    m_ctx.passo(proc, [&] {
        c.txtDescricao->setText(dados.Descricao);
        c.dtpAtivacao->defineValor(dataDe(dados.Ativacao));
        c.dtpExpiracao->defineValor(dataDe(dados.Expiracao));
        c.txtObs->setPlainText(semCrLf(dados.Observacao));
    });
    // Restaurando covers only the restorers, so ContextoInform::guarda skips their stores; the
    // four controls above write through their own handlers, which do not check it.
    m_ctx.Restaurando = true;
    for (const Restaura &restaura : m_restauradores)
        m_ctx.passo(proc, [&] { restaura(dados); });
    m_ctx.Restaurando = false;
}

void InformArquivos::txtDescricao_Change()
{
    if (DadosArquivo *d = atual())
        d->Descricao = c.txtDescricao->text();
}

void InformArquivos::txtObs_Change()
{
    QString texto = comCrLf(c.txtObs->toPlainText());
    if (texto.size() > kMaxObs) {
        // typed or pasted past the limit: the end is cut, the cursor stays where it was
        QTextCursor cursor = c.txtObs->textCursor();
        const int posicao = cursor.position();
        texto = texto.left(kMaxObs);
        // Cutting at 1000 can leave half of a CR LF pair. For example, 999 characters plus a break
        // is 1001; left(1000) ends in CR, and the chop makes it 999.
        if (texto.endsWith(QLatin1Char('\r')))
            texto.chop(1);
        // This fires textChanged again, and that re-entry, now within the limit, updates the label
        // and the record; hence the early return.
        c.txtObs->setPlainText(semCrLf(texto));
        cursor = c.txtObs->textCursor();
        // The old position is clamped to the shorter text.
        cursor.setPosition(std::min<int>(posicao, c.txtObs->toPlainText().size()));
        c.txtObs->setTextCursor(cursor);
        return;
    }
    // Shows the remaining count: 1000 minus the CR LF length.
    c.iblObsChars->setText(QString::number(kMaxObs - texto.size()));
    if (DadosArquivo *d = atual())
        d->Observacao = texto;
}

void InformArquivos::dtpAtivacao_Change()
{
    if (DadosArquivo *d = atual())
        d->Ativacao = textoDe(c.dtpAtivacao->valor());
}

void InformArquivos::dtpExpiracao_Change()
{
    if (DadosArquivo *d = atual())
        d->Expiracao = textoDe(c.dtpExpiracao->valor());
}
