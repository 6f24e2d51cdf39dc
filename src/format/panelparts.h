#pragma once
// What the property panels' files share: their colours and the exclusive
// option sets.
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <initializer_list>

namespace format {
inline constexpr quint32 PanelBack = 0x00FBDBC4;
inline constexpr quint32 White = 0x00FFFFFF;
inline constexpr quint32 Black = 0x00000000;

// A heading lower than its font's line grows about its middle (downwards
// only at the top of its box) until the line fits.
inline void fitHeadingHeight(QLabel* l)
{
    const int need = l->sizeHint().height();
    if (l->height() < need)
        l->setGeometry(l->x(), std::max(0, l->y() - (need - l->height()) / 2), l->width(), need);
}

// One exclusive set of options: exactly one of them is checked.
inline void exclusive(QWidget* owner, std::initializer_list<QRadioButton*> options)
{
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* o : options)
        group->addButton(o);
}
} // namespace format
