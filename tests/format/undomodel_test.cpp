// Undo and Redo against a model: random sequences of the real edits, Undo
// and Redo, with the card compared after every one of them against the
// card the model expects. The model is a list of saved cards and a
// position: an edit that changed the card drops the cards beyond the
// position and appends the new one; Undo moves back one, Redo forward one.
// What is compared is what the card file writer produces, and beside it
// every setting of every loaded object (those the file does not keep, and
// hidden objects held for pasting), so that any change the history missed
// shows.
#include "canvas/arrange.h"
#include "canvas/objectclipboard.h"
#include "canvas/resizing.h"
#include "canvas/selection.h"
#include "canvas/stacking.h"
#include "canvas/undocommands.h"
#include "document/cardfile.h"
#include "format/colortargets.h"
#include "format/formatedits.h"
#include "format/pictures.h"
#include "format/textcommands.h"
#include "ui/commandid.h"

#include <QImage>
#include <gtest/gtest.h>

#include <random>

namespace {

using namespace ui;

class Model {
public:
    doc::CardDocument card;
    doc::UndoHistory undo;
    canvas::CardEditor ed{card, undo};
    std::mt19937 rng;
    std::vector<QImage> pictures;

    explicit Model(unsigned seed) : rng(seed)
    {
        for (const QColor c : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::darkGreen)}) {
            QImage img(6, 4, QImage::Format_RGB32);
            img.fill(c);
            pictures.push_back(img);
        }
        // New logos show a small picture: the file writer encodes every one
        // each time the card is compared.
        QImage placeholder(5, 5, QImage::Format_RGB32);
        placeholder.fill(Qt::gray);
        card.Img.templ().Picture = placeholder;
        doc::InitUndo(card, undo);
        saved.push_back(state());
    }

    // The card as the model sees it.
    QByteArray state() const
    {
        QByteArray out;
        QString error;
        EXPECT_TRUE(doc::WriteCardBytes(card, &out, &error)) << error.toStdString();
        for (doc::ObjectKind k : doc::ObjectKinds)
            for (int i : card.array(k)->loadedIndexes()) {
                // Every setting, hidden objects' too (a cut object is a
                // source for Paste).
                const doc::CardObject& o = *card.array(k)->at(i);
                QStringList f{QString::number(k), QString::number(i), o.Tag, o.Caption, o.FontName, o.ToolTipText};
                for (const double v : {double(o.Visible), double(o.LinkTimeout), double(o.Left), double(o.Top),
                                       double(o.Width), double(o.Height), double(o.X1), double(o.Y1), double(o.X2),
                                       double(o.Y2), double(o.FontSize), double(o.FontBold), double(o.FontItalic),
                                       double(o.FontUnderline), double(o.ForeColor), double(o.Alignment),
                                       double(o.AutoSize), double(o.WordWrap), double(o.BackColor),
                                       double(o.BackStyle), double(o.BorderStyle), double(o.BorderWidth),
                                       double(o.BorderColor), double(o.FillStyle), double(o.FillColor),
                                       double(o.Shape), double(o.Stretch), double(o.Picture.image().cacheKey())})
                    f << QString::number(v, 'g', 17);
                out += "|" + f.join(QLatin1Char(' ')).toUtf8();
            }
        for (const doc::ZEntry& z : card.ZList)
            out += QStringLiteral("z%1.%2").arg(z.Kind).arg(z.Index).toUtf8();
        return out;
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float coord(float max) { return float(pick(int(max) / 15)) * 15.0f; }

    std::vector<doc::ObjRef> onCard() const
    {
        std::vector<doc::ObjRef> out;
        for (const doc::CardObject* o : card.objectsInZOrder())
            if (o->Visible)
                out.push_back(doc::ObjRef{o->Kind, o->Index});
        return out;
    }

    void selectRandomly()
    {
        canvas::EditingState& s = ed.edit;
        const std::vector<doc::ObjRef> objects = onCard();
        s.clearSelectionState();
        s.SelList.clear();
        const int how = objects.empty() ? 0 : pick(4);
        if (how == 0)
            return;
        if (how == 3 && objects.size() > 1) {
            for (int n = 2 + pick(2); n > 0; --n)
                s.SelList.append(objects[size_t(pick(int(objects.size())))]);
            s.addMulti();
            s.CurrentCtl = s.SelList[0].Ctl;
        } else {
            s.CurrentCtl = objects[size_t(pick(int(objects.size())))];
            s.addSingle();
        }
        s.ObjKind = card.object(s.CurrentCtl)->Kind;
        canvas::SetRefBox(ed);
    }

    // A placing drag with a creation tool, through the editor's pointer events.
    void place()
    {
        static const int kinds[] = {doc::KindField, doc::KindLabel, doc::KindLine, doc::KindShape, doc::KindImg,
                                    doc::KindBoundImg};
        const float x = coord(4000), y = coord(2500);
        ed.optAction_Click(kinds[pick(6)]);
        ed.MouseMove(Qt::NoButton, Qt::NoModifier, x, y);
        ed.MouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        ed.MouseMove(Qt::LeftButton, Qt::NoModifier, x + 300, y + 150);
        ed.MouseUp(Qt::LeftButton, Qt::NoModifier, x + 300, y + 150);
    }

    // A drag of a text, symbol, logo or colour block by its own pointer events.
    void dragObject()
    {
        for (const doc::ObjRef& r : onCard()) {
            const doc::CardObject* o = card.object(r);
            if (o->Type == doc::ControlType::Label || o->Type == doc::ControlType::Image) {
                ed.ObjectMouseDown(r, Qt::LeftButton, Qt::NoModifier, 10, 10);
                ed.ObjectMouseMove(r, Qt::LeftButton, Qt::NoModifier, 10 + coord(600), 10 + coord(600));
                ed.ObjectMouseUp(r, Qt::LeftButton, Qt::NoModifier, 0, 0);
                return;
            }
        }
    }

    void edit()
    {
        selectRandomly();
        format::GradientColors g;
        // A card of a few dozen objects at most: pastes multiply them.
        const int what = onCard().size() > 30 ? 10 : pick(24);
        switch (what) {
        case 0: case 1: case 2: place(); break;
        case 3: dragObject(); break;
        case 4: canvas::SizeStepCommand(ed, CmdWidthUp + pick(8)); break;
        case 5: canvas::AlignCommand(ed, std::array{CmdAlignLeft, CmdAlignRight, CmdAlignTop, CmdAlignBottom}[size_t(pick(4))]); break;
        case 6: canvas::CenterCommand(ed, CmdCenterHorizontal + pick(2)); break;
        case 7:
            if (const int which = pick(3); which < 2)
                canvas::SameSizeCommand(ed, CmdSameWidth + which);
            else
                canvas::SameBothSizesCommand(ed);
            break;
        case 8: canvas::MoveToEdgeCommand(ed, CmdMoveToLeftEdge + pick(4)); break;
        case 9: canvas::StraightenCommand(ed, pick(2)); break;
        case 10: ed.DeleteSelectedCtlObject(); break;
        case 11: canvas::CutObjects(ed); break;
        case 12: canvas::CopyObjects(ed); break;
        case 13: ed.edit.DownLeft = coord(4000); ed.edit.DownTop = coord(2500); canvas::PasteObjects(ed); break;
        case 14: pick(2) ? canvas::BringFront(ed) : canvas::SendBack(ed); break;
        case 15: format::SetCaption(ed, QStringLiteral("第%1").arg(pick(5)), pick(2)); break;
        case 16: format::SetFontName(ed, pick(2) ? QStringLiteral("黑体") : QStringLiteral("宋体")); break;
        case 17: format::SetFontSize(ed, QString::number(8 + pick(6))); break;
        case 18: format::SetFontStyle(ed, CmdFontRegular + pick(5)); break;
        case 19: format::SetAutoSize(ed, pick(2)); break;
        case 20:
            switch (pick(5)) {
            case 0: format::SetShapesTransparent(ed, pick(2), 0x00FFEEDD); break;
            case 1: format::SetShapeKind(ed, pick(6)); break;
            case 2: format::SetLineStyle(ed, pick(5)); break;
            case 3: format::SetLineWidth(ed, pick(4)); break;
            default: format::SetFillStyle(ed, pick(8)); break;
            }
            break;
        case 21: {
            static const int codes[] = {format::PickCardBack, format::PickTextColor, format::PickTextBack,
                                        format::PickBlockColor, format::PickBorderColor, format::PickFillColor};
            format::ApplyColorTarget(ed, g, codes[pick(6)], quint32(pick(4)) * 0x00304050u,
                                     format::ColorSource(pick(3)));
            break;
        }
        case 22: format::PictureIntoLogos(ed, pictures[size_t(pick(3))]); break;
        default: format::InsertSymbol(ed, pick(2) ? QStringLiteral("★") : QStringLiteral("☎")); break;
        }
    }

    std::vector<QByteArray> saved;
    size_t at = 0;
};

} // namespace

TEST(UndoModel, RandomEditsUndosAndRedosGiveBackExactlyTheSavedCards)
{
    for (const unsigned seed : {7u, 2026u}) {
        SCOPED_TRACE(seed);
        Model m(seed);
        for (int step = 0; step < 1500; ++step) {
            const int what = m.pick(10);
            if (what < 6) {
                m.edit();
                const QByteArray now = m.state();
                if (now != m.saved[m.at]) {
                    m.saved.resize(m.at + 1);
                    m.saved.push_back(now);
                    ++m.at;
                }
            } else if (what < 8) {
                ASSERT_EQ(m.undo.CanUndo(), m.at > 0) << "step " << step;
                canvas::UndoCommand(m.ed);
                if (m.at > 0)
                    --m.at;
            } else {
                ASSERT_EQ(m.undo.CanRedo(), m.at + 1 < m.saved.size()) << "step " << step;
                canvas::RedoCommand(m.ed);
                if (m.at + 1 < m.saved.size())
                    ++m.at;
            }
            ASSERT_EQ(m.state(), m.saved[m.at]) << "step " << step;
            // One step an edit that changed the card, none for the others.
            m.undo.TakeChanges();
            ASSERT_EQ(size_t(m.undo.UndoPos), m.at) << "step " << step;
        }
        EXPECT_GT(m.saved.size(), 50u); // the run edited the card a good deal
    }
}
