// Simplified and traditional words and characters over the OpenCC tables of
// the program folder, and the pinyin of texts from the generated tables.
#include "platform/scriptconv.h"

#include "common/testenv.h"
#include "platform/appdirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ScriptConversion, ConvertsWordsAndCharactersInPlace)
{
    testenv::reset();
    struct { bool traditional; QString in, out; } cases[] = {
        {true, u"简体中文"_qs, u"簡體中文"_qs},
        {false, u"簡體中文"_qs, u"简体中文"_qs},
        {true, u""_qs, u""_qs},
        {false, u""_qs, u""_qs},
        {true, u"ABC 123"_qs, u"ABC 123"_qs},
        {true, u"张三Ltd"_qs, u"張三Ltd"_qs},
        {false, u"張三Ltd"_qs, u"张三Ltd"_qs},
        // Punctuation and characters without a mapping stay, never "?".
        {true, u"经理、（总）《名片》€"_qs, u"經理、（總）《名片》€"_qs},
        // A character beyond the 16-bit range passes whole.
        {true, u"𠀀会"_qs, u"𠀀會"_qs},
        // A character with two traditional forms takes the one its word needs.
        {true, u"美发沙龙"_qs, u"美髮沙龍"_qs},
        {true, u"皇后大道"_qs, u"皇后大道"_qs},
        {true, u"干洗店"_qs, u"乾洗店"_qs},
        {true, u"理发店 头发"_qs, u"理髮店 頭髮"_qs},
        {true, u"后天出发"_qs, u"後天出發"_qs},
        // A name that keeps its traditional character in simplified text.
        {false, u"乾隆"_qs, u"乾隆"_qs},
        {false, u"乾洗店"_qs, u"干洗店"_qs},
        {false, u"美髮沙龍"_qs, u"美发沙龙"_qs},
        // Blanks and line breaks stay where they were.
        {true, u"皇后大道中8号\r\n美发沙龙　干洗店"_qs, u"皇后大道中8號\r\n美髮沙龍　乾洗店"_qs},
        {false, u" 乾隆\n乾洗店 "_qs, u" 乾隆\n干洗店 "_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const QString out = c.traditional ? platform::ToTraditional(c.in) : platform::ToSimplified(c.in);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(out.size(), c.in.size());
    }
}

TEST(ScriptConversion, AWordThatWouldChangeTheLengthConvertsCharacterByCharacter)
{
    testenv::reset();
    // A program folder whose word table turns 名片 into three characters
    // (and 干洗 into 乾洗).
    const QString folder = testenv::tempDir() + QStringLiteral("/longwords");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/opencc")));
    ASSERT_TRUE(testenv::writeFile(folder + QStringLiteral("/opencc/words.txt"), "名片\t名片卡\n干洗\t乾洗\n"));
    ASSERT_TRUE(testenv::writeFile(folder + QStringLiteral("/opencc/s2t_words.json"), R"({
      "segmentation": {"type": "mmseg", "dict": {"type": "text", "file": "words.txt"}},
      "conversion_chain": [{"dict": {"type": "group", "dicts": [
        {"type": "text", "file": "words.txt"}, {"type": "ocd2", "file": "STCharacters.ocd2"}]}}]
    })"));
    ASSERT_TRUE(QFile::copy(testenv::programDir() + QStringLiteral("/opencc/s2t_chars.json"),
                            folder + QStringLiteral("/opencc/s2t_chars.json")));
    platform::setAppPath(folder);
    // The run holding 名片 goes a character at a time; the others keep their words.
    EXPECT_EQ(platform::ToTraditional(u"名片设计\r\n干洗店"_qs), u"名片設計\r\n乾洗店"_qs);
    platform::setAppPath(testenv::programDir());
}

TEST(ScriptConversion, ASentenceGoesThereAndBack)
{
    testenv::reset();
    const QString simplified = u"欢迎光临本公司，我们为您提供优质的服务与设计。"_qs;
    const QString traditional = platform::ToTraditional(simplified);
    EXPECT_EQ(traditional, u"歡迎光臨本公司，我們爲您提供優質的服務與設計。"_qs);
    EXPECT_EQ(platform::ToSimplified(traditional), simplified);
}

TEST(ScriptConversion, WithoutItsTablesTheTextComesBackUnchanged)
{
    testenv::reset();
    EXPECT_EQ(platform::ToTraditional(u"简体"_qs), u"簡體"_qs);
    // A program folder without the first table and with a broken second one.
    const QString folder = testenv::tempDir() + QStringLiteral("/notables");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/opencc")));
    ASSERT_TRUE(testenv::writeFile(folder + QStringLiteral("/opencc/t2s_chars.json"), "{ broken"));
    platform::setAppPath(folder);
    EXPECT_EQ(platform::ToTraditional(u"简体中文"_qs), u"简体中文"_qs);
    EXPECT_EQ(platform::ToSimplified(u"簡體中文"_qs), u"簡體中文"_qs);
    platform::setAppPath(testenv::programDir());
    EXPECT_EQ(platform::ToTraditional(u"简体"_qs), u"簡體"_qs);
}

// Each text's pinyin against the one expected.
struct PinyinCase {
    QString in, out;
};
void expectPinyin(std::initializer_list<PinyinCase> cases)
{
    for (const PinyinCase& c : cases)
        EXPECT_EQ(platform::PinyinOf(c.in), c.out) << c.in.toStdString();
}

TEST(Pinyin, EachChineseCharacterBecomesItsSyllableAndABlank)
{
    expectPinyin({
        {u""_qs, u""_qs},
        {u"ABC"_qs, u"ABC"_qs},
        {u"A中B"_qs, u"Azhong B"_qs},
        {u"、"_qs, u"、"_qs},
        {u"ＡＢ"_qs, u"ＡＢ"_qs},
        {u"张三"_qs, u"zhang san "_qs},
        {u"绿色"_qs, u"lü se "_qs},
        {u"会计 经理"_qs, u"kuai ji  jing li "_qs},
        {u"北京市(海淀)"_qs, u"bei jing shi (hai dian )"_qs},
        {u"擗"_qs, u"pi "_qs}, // not in the word dictionary: its Unihan reading
    });
}

// Which runs are names: two to four characters, not a word, starting with a
// surname that no word of the run takes in; a longer run reads as words.
TEST(Pinyin, SurnamesReadAsSurnamesOnlyInNames)
{
    expectPinyin({
        {u"尉迟恭"_qs, u"yu chi gong "_qs},
        {u"朴志明"_qs, u"piao zhi ming "_qs},
        {u"曾"_qs, u"ceng "_qs},
        {u"解决了"_qs, u"jie jue le "_qs},
        {u"单价表"_qs, u"dan jia biao "_qs},
        {u"区政府"_qs, u"qu zheng fu "_qs},
        {u"解小东经理"_qs, u"xie xiao dong jing li "_qs},
        {u"解小东 经理"_qs, u"xie xiao dong  jing li "_qs},
        {u"经理曾国藩"_qs, u"jing li zeng guo fan "_qs},
    });
}

// Names where cards put them: padded to the card's width, beside a title or
// a label; the rare surnames only there; the ordinary words, places and
// brands that start with a surname; a title or a shop left at the end of a
// run; words and labels padded like names; places read as the places are
// read, the places and clans of a surname alike inside longer lines; 长
// and 行 of titles, banks and walks. The controls keep their readings.
TEST(Pinyin, NamesWhereCardsPutThem)
{
    expectPinyin({
        // Padded to the width of three characters: the blanks stay.
        {u"曾　伟"_qs, u"zeng 　wei "_qs},
        {u"单　静"_qs, u"shan 　jing "_qs},
        {u"查 伟"_qs, u"zha  wei "_qs},
        {u"曾　　伟"_qs, u"zeng 　　wei "_qs},
        {u"联系人：员　伟"_qs, u"lian xi ren ：yun 　wei "_qs}, // a rare surname only after a label
        {u"尉迟　恭"_qs, u"yu chi 　gong "_qs},
        {u"姓名：曾　伟\n电话"_qs, u"xing ming ：zeng 　wei \ndian hua "_qs},
        {u"曾　伟明达"_qs, u"ceng 　wei ming da "_qs}, // three characters: no padded name
        // Beside a title or a label.
        {u"曾小明经理"_qs, u"zeng xiao ming jing li "_qs},
        {u"单晓东律师"_qs, u"shan xiao dong lü shi "_qs},
        {u"仇志刚总经理"_qs, u"qiu zhi gang zong jing li "_qs},
        {u"区家豪先生"_qs, u"ou jia hao xian sheng "_qs},
        {u"解晓东女士"_qs, u"xie xiao dong nü shi "_qs},
        {u"缪国强老师"_qs, u"miao guo qiang lao shi "_qs},
        {u"曾经理"_qs, u"zeng jing li "_qs},
        {u"单总"_qs, u"shan zong "_qs},
        {u"总经理曾小明"_qs, u"zong jing li zeng xiao ming "_qs},
        {u"联系人曾小明"_qs, u"lian xi ren zeng xiao ming "_qs},
        {u"联系人：员小明"_qs, u"lian xi ren ：yun xiao ming "_qs},
        {u"姓名: 折小明"_qs, u"xing ming : she xiao ming "_qs},
        {u"员小明 经理"_qs, u"yun xiao ming  jing li "_qs},
        {u"销售部经理 召晓"_qs, u"xiao shou bu jing li  shao xiao "_qs},
        {u"曾课长"_qs, u"zeng ke zhang "_qs},
        {u"股长单静"_qs, u"gu zhang shan jing "_qs},
        // Rare surnames in ordinary words, and alone.
        {u"员村"_qs, u"yuan cun "_qs},
        {u"员额"_qs, u"yuan e "_qs},
        {u"折页"_qs, u"zhe ye "_qs},
        {u"繁峙县"_qs, u"fan shi xian "_qs},
        {u"员小明"_qs, u"yuan xiao ming "_qs},
        // Places, brands and words that start with a common surname.
        {u"盖州市"_qs, u"gai zhou shi "_qs},
        {u"查干湖"_qs, u"cha gan hu "_qs},
        {u"乐高"_qs, u"le gao "_qs},
        {u"查账"_qs, u"cha zhang "_qs},
        {u"曾用名"_qs, u"ceng yong ming "_qs},
        // A title or a shop at the end of a run; words keep their readings.
        {u"课长"_qs, u"ke zhang "_qs},
        {u"股长"_qs, u"gu zhang "_qs},
        {u"支行长"_qs, u"zhi hang zhang "_qs},
        {u"琴行"_qs, u"qin hang "_qs},
        {u"五金行"_qs, u"wu jin hang "_qs},
        {u"珠宝行"_qs, u"zhu bao hang "_qs},
        {u"服装行"_qs, u"fu zhuang hang "_qs},
        {u"成长"_qs, u"cheng zhang "_qs},
        {u"进行"_qs, u"jin xing "_qs},
        {u"不行"_qs, u"bu xing "_qs},
        {u"旅行"_qs, u"lü xing "_qs},
        {u"长"_qs, u"chang "_qs},
        {u"行"_qs, u"xing "_qs},
        // Words and labels padded like names, with and without a colon,
        // full-width and plain blanks; a rare surname is no padded name.
        {u"单　位："_qs, u"dan 　wei ："_qs},
        {u"区　号："_qs, u"qu 　hao ："_qs},
        {u"秘　书"_qs, u"mi 　shu "_qs},
        {u"员　工"_qs, u"yuan 　gong "_qs},
        {u"员　伟"_qs, u"yuan 　wei "_qs},
        {u"单 位"_qs, u"dan  wei "_qs},
        {u"单 位:"_qs, u"dan  wei :"_qs},
        {u"银　行："_qs, u"yin 　hang ："_qs},
        {u"区　伟："_qs, u"qu 　wei ："_qs}, // no word, but a label
        {u"联 系 人：曾　伟"_qs, u"lian  xi  ren ：zeng 　wei "_qs},
        {u"单　位：曾　伟\n单　静"_qs, u"dan 　wei ：zeng 　wei \nshan 　jing "_qs},
        // Places from CC-CEDICT, alone and in addresses.
        {u"莘县"_qs, u"shen xian "_qs},
        {u"山东省聊城市东阿县"_qs, u"shan dong sheng liao cheng shi dong e xian "_qs},
        {u"四川省乐山市犍为县"_qs, u"si chuan sheng le shan shi qian wei xian "_qs},
        {u"安徽省蚌埠市蚌山区"_qs, u"an hui sheng beng bu shi beng shan qu "_qs},
        {u"丽水市莲都区"_qs, u"li shui shi lian du qu "_qs},
        {u"陕西省吴堡县"_qs, u"shan xi sheng wu bu xian "_qs},
        {u"六安瓜片"_qs, u"lu an gua pian "_qs},
        {u"民乐县"_qs, u"min le xian "_qs},
        // Places listed by hand.
        {u"北京市朝阳区十里堡"_qs, u"bei jing shi chao yang qu shi li pu "_qs},
        {u"大栅栏街"_qs, u"da shi lan jie "_qs},
        {u"香港东涌"_qs, u"xiang gang dong chong "_qs},
        // A surname's places and clans, alone and inside a longer run.
        {u"单县"_qs, u"shan xian "_qs},
        {u"单县羊肉汤馆"_qs, u"shan xian yang rou tang guan "_qs},
        {u"曾厝垵"_qs, u"zeng cuo an "_qs},
        {u"曾厝垵民宿"_qs, u"zeng cuo an min su "_qs},
        {u"查济"_qs, u"zha ji "_qs},
        {u"泾县查济村"_qs, u"jing xian zha ji cun "_qs},
        {u"单氏宗亲会"_qs, u"shan shi zong qin hui "_qs},
        // 长 and 行 of titles, banks and walks.
        {u"股长助理"_qs, u"gu zhang zhu li "_qs},
        {u"室长助理"_qs, u"shi zhang zhu li "_qs},
        {u"开户行行号"_qs, u"kai hu hang hang hao "_qs},
        {u"中国银行 行号：1234"_qs, u"zhong guo yin hang  hang hao ：1234"_qs},
        {u"联行号：1234"_qs, u"lian hang hao ：1234"_qs},
        {u"慢行"_qs, u"man xing "_qs},
        {u"缓行"_qs, u"huan xing "_qs},
        {u"靠右行"_qs, u"kao you xing "_qs},
        {u"携手同行"_qs, u"xie shou tong xing "_qs},
        // Controls.
        {u"行业"_qs, u"hang ye "_qs},
        {u"银行"_qs, u"yin hang "_qs},
        {u"行号"_qs, u"xing hao "_qs},
        {u"账号：1234 行号"_qs, u"zhang hao ：1234 xing hao "_qs},
        {u"民乐团"_qs, u"min yue tuan "_qs},
        {u"长沙市"_qs, u"chang sha shi "_qs},
        {u"行长助理"_qs, u"hang zhang zhu li "_qs},
        {u"解决了"_qs, u"jie jue le "_qs},
        {u"单价表"_qs, u"dan jia biao "_qs},
        {u"区委书记"_qs, u"qu wei shu ji "_qs},
        {u"单行道"_qs, u"dan xing dao "_qs},
        {u"曾经"_qs, u"ceng jing "_qs},
        {u"员工"_qs, u"yuan gong "_qs},
        {u"会计师事务所"_qs, u"kuai ji shi shi wu suo "_qs},
        {u"长沙市长沙县"_qs, u"chang sha shi chang sha xian "_qs},
        {u"单位经理"_qs, u"dan wei jing li "_qs},
        {u"经理：单价表"_qs, u"jing li ：dan jia biao "_qs},
    });
}

} // namespace
