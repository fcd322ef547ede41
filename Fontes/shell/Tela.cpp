#include "shell/Tela.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace tela {

namespace {

const QScreen *telaDa(const QWidget &janela)
{
    return janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
}

// The controls stay at their design places in a body of the design size; the window shows
// that body through a scroll area.
void poeEmRolagem(QWidget &janela)
{
    auto *corpo = new QWidget;
    corpo->setObjectName(QStringLiteral("corpoTela"));
    corpo->setFixedSize(janela.size());
    const QList<QWidget *> filhos = janela.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *filho : filhos) {
        if (filho->isWindow())
            continue;
        const bool oculto = filho->isHidden();
        const QRect lugar = filho->geometry();
        filho->setParent(corpo);
        filho->setGeometry(lugar);
        filho->setVisible(!oculto);
    }
    auto *rolagem = new QScrollArea(&janela);
    rolagem->setObjectName(QStringLiteral("rolTela"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(corpo);
    auto *geral = new QVBoxLayout(&janela);
    geral->setContentsMargins(0, 0, 0, 0);
    geral->addWidget(rolagem);
}

} // namespace

void cabeNaTela(QWidget &janela)
{
    const QScreen *s = telaDa(janela);
    if (!s)
        return;
    // the frame as far as the platform knows it
    const QSize moldura = janela.frameGeometry().size() - janela.geometry().size();
    const QSize livre = s->availableGeometry().size() - moldura;
    if (janela.width() <= livre.width() && janela.height() <= livre.height())
        return;
    QSize cabe = janela.size().boundedTo(livre);
    QSize minimo = janela.minimumSize();
    if (const QLayout *l = janela.layout())
        minimo = minimo.expandedTo(l->totalMinimumSize());
    const bool fixa = janela.minimumSize() == janela.maximumSize();
    if (!fixa && minimo.width() <= livre.width() && minimo.height() <= livre.height()) {
        janela.resize(cabe);
        return;
    }
    // a layout cannot be moved into the scroll area; such a window keeps its size
    if (janela.layout())
        return;
    poeEmRolagem(janela);
    // room for the one scroll bar needed, where there is some, so that the other is not
    QSize comBarra = cabe;
    const int barra = janela.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &janela);
    if (cabe.width() < janela.width())
        comBarra.setHeight(std::min(janela.height() + barra, livre.height()));
    if (cabe.height() < janela.height())
        comBarra.setWidth(std::min(janela.width() + barra, livre.width()));
    cabe = comBarra;
    if (fixa) {
        janela.setFixedSize(cabe);
    } else {
        janela.setMinimumSize(minimo.boundedTo(livre));
        janela.resize(cabe);
    }
}

void centraNaTela(QWidget &janela)
{
    const QScreen *s = telaDa(janela);
    if (!s)
        return;
    cabeNaTela(janela);
    const QRect livre = s->availableGeometry();
    QRect r = janela.frameGeometry();
    r.moveCenter(livre.center());
    // a frame larger than the free area keeps its title bar on the screen
    r.moveTopLeft(QPoint(std::max(r.left(), livre.left()), std::max(r.top(), livre.top())));
    janela.move(r.topLeft());
}

} // namespace tela
