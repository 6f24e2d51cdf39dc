#!/bin/sh
# Renames that went with the move of the shared widgets to src/ui/ and of the
# small shared helpers to src/platform/. Replays them on source files written
# before the move.
#
#   scripts/ui-renames.sh FILE...   the files given
#   scripts/ui-renames.sh           every source file under src tests bench fuzz
#
# Running it twice changes nothing more.
set -eu

if [ "$#" -eq 0 ]; then
    root=$(cd "$(dirname "$0")/.." && pwd)
    set -- $(find "$root/src" "$root/tests" "$root/bench" "$root/fuzz" \
        -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \))
fi

UI_NAMES='CoolButton|PicBox|RoundShape|ToolBarLine2|CtlArray|FileList|twLeft|twTop|twWidth|twHeight|setTwLeft|setTwTop|setTwWidth|setTwHeight|setTwGeometry'

for f in "$@"; do
    sed -E -i \
        -e 's#"designer/(coolbutton|picbox|twips|ctlarray|numberbox|filelist|dlgss)\.h"#"ui/\1.h"#g' \
        -e 's#"format/colors\.h"#"platform/colors.h"#g' \
        -e "s/\\bdesigner::($UI_NAMES)\\b/ui::\\1/g" \
        -e "s/\\bnamespace designer \\{ class ($UI_NAMES); \\}/namespace ui { class \\1; }/g" \
        -e 's/\bnumberbox::/ui::/g' \
        -e 's/\bformat::(ysqf|SplitIntoBytes)\b/platform::\1/g' \
        -e 's/\bprint::(leadingNumber|TwipsPerTenthMm)\b/platform::\1/g' \
        -e 's/\b9999 \* 5\.67f\b/9999 * float(platform::TwipsPerTenthMm)/g' \
        "$f"
    # Files that open the whole designer namespace named the moved types
    # without a qualifier.
    if grep -q '^using namespace designer;' "$f"; then
        sed -E -i \
            -e 's/(^|[^:[:alnum:]_.>"])(CoolButton|PicBox|RoundShape|ToolBarLine2|CtlArray|FileList)\b/\1ui::\2/g' \
            "$f"
    fi
    case "$f" in
    # Inside namespace print the reader and the constant were written
    # unqualified; their own definitions there are gone.
    *src/print/* | *tests/print/*)
        sed -E -i \
            -e '/constexpr double TwipsPerTenthMm|^double leadingNumber\(/!s/(^|[^:[:alnum:]_])(leadingNumber|TwipsPerTenthMm)\b/\1platform::\2/g' \
            "$f"
        ;;
    # The tips window's buttons are CoolButtons now.
    *frmtip_test.cpp)
        if ! grep -q '"ui/coolbutton.h"' "$f"; then
            sed -E -i -e '/^#include <QPushButton>$/d' \
                -e 's@^(#include "tools/frmtip.h")$@\1\n#include "ui/coolbutton.h"@' "$f"
        fi
        ;;
    esac
    # The reader's new header, where the print helpers' header was included.
    if grep -q 'platform::leadingNumber' "$f" && ! grep -q '"platform/numbers.h"' "$f"; then
        sed -E -i -e 's@^#include "print/printnumbers.h"$@#include "platform/numbers.h"\n&@' "$f"
    fi
done
