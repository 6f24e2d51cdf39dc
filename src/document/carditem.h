#pragma once
// The card file's records.
#include "document/cardobject.h"
#include "document/picturebytes.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace doc {

struct CardItem {
    QString Name;            // array name (left empty in card files)
    qint32 Index = 0;        // element index (left 0 in card files)
    qint16 Kind = 0;
    qint16 Section = 0;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float Left = 0, Top = 0, Width = 0, Height = 0;
    qint16 BorderWidth = 0;
    qint32 BorderStyle = 0;
    quint32 BorderColor = 0;
    qint16 BackStyle = 0;
    quint32 BackColor = 0;
    quint32 ForeColor = 0;
    QString FontName;
    float FontSize = 0;
    qint16 FontBold = 0, FontItalic = 0, FontUnderline = 0;
    qint32 Alignment = 0;
    QString Caption;
    QString Reserved;
    qint16 FillStyle = 0;
    QByteArray PictureBytes;      // empty: the array was never sized
    QByteArray BackPictureBytes;
    qint16 ShapeKind = 0;
    qint16 Reserved2 = 0;
    QString DataField;

    bool operator==(const CardItem&) const = default;
};

struct CardRec {
    float Width = 0;
    qint16 ShowFlag = -1;
    float Height = 0;
    std::array<quint32, 5> BackColor{};
    std::vector<CardItem> Items; // element 0 is the empty record every file carries
};

} // namespace doc
