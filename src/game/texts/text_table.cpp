/*
 * Holds the game's texts in one compile-time table and looks them up by id and language. A TextId
 * is the row's index and a language code is the column's, so a lookup is plain indexing with no
 * search. rowsAreComplete() proves the row order at build time, and the lookups rely on that
 * proof. Both text() overloads and textName() go through rowOf(), which catches ids outside the
 * table; languages outside the known ones are folded to English before a column is read.
 * showTranslation() puts the same lookup onto a label.
 */
#include "game/texts/text_table.h"

#include <array>

#include "engine/ui/graphics.h"

namespace texts {
namespace {

// One text with its translations. The views point at string literals, which live as long as the
// program, so callers may keep what text() and textName() return. A row written with three
// translations still forms a valid Row, its fourth view being empty; rowsAreComplete() is what
// turns that into a build error.
struct Row {
    // Repeats the row's position, so that the check below can tell a misplaced row from a right
    // one.
    TextId id;
    std::string_view name;
    // English, Simplified Chinese, Traditional Chinese, Japanese: the order of engine::Language.
    std::array<std::string_view, engine::kLanguages.size()> byLanguage;
};

// clang-format off
constexpr std::array<Row, kTextCount> kRows{{
    {TextId::ScoreCaption, "score caption", {"SCORE", "分数", "分數", "スコア"}},
    {TextId::BestCaption, "best score caption", {"BEST", "最高分", "最高分", "ベスト"}},
    {TextId::ItemTip, "item tip",
     {"<color=#FF8D8DFF>Unable to merge\nMaybe you can try using some items.</color>",
      "<color=#FF8D8DFF>目前的情况已无法再合\n您可以使用道具来解围</color>",
      "<color=#FF8D8DFF>目前的情況已無法再合\n您可以使用道具來解圍</color>",
      "<color=#FF8D8DFF>合体はできない\nアイテムを使ってください。</color>"}},

    {TextId::UseNowCaption, "video offer",
     {"Use now (AD)", "马上就用(AD)", "現再就用(AD)", "即時の使用(AD)"}},
    {TextId::AdErrorNotice, "ad failure notice",
     {"AD Error", "广告播放失败！", "廣告播放失敗！", "広告が失敗する"}},
    {TextId::SwapInstruction, "swap instruction",
     {"Choose 1 letters, and then click any 1 grid, it will move there. \n If the target grid "
      "has letters, they will switch seats.",
      "点选1个字母，再点任意1个位置，就能把它移过去。\n若新位置已有字母，就会交换位置。",
      "點選1個字母，再點任意1個位置，就能把它移過去。\n若新位置已有字母，就會交換位置。",
      "1文字を選択し、任意の位置をクリックして、そこに移動します。\n"
      "目標位置の文字があるならば、彼らは交換位置になります。"}},
    {TextId::ClearACaption, "clear-A caption", {"Clear A", "清除A", "清除A", "Aを消す"}},
    {TextId::SwapCaption, "swap caption", {"Swap", "交换", "交換", "入れ替え"}},
    {TextId::ItemsHint, "items hint",
     {"Clear A: takes every \"A\" off the board.\nSwap: moves a letter, or swaps two.",
      "清除A：清除棋盘上所有的A。\n交换：移动一个字母，或交换两个字母。",
      "清除A：清除棋盤上所有的A。\n交換：移動一個字母，或交換兩個字母。",
      "Aを消す：盤面の「A」をすべて消します。\n入れ替え：文字を動かすか、2つを入れ替えます。"}},

    {TextId::Lesson1, "lesson 1",
     {"Click on the 1 empty grid to merge the 2 \"A\" into this grid\n"
      "and upgrade them to \"B\".",
      "点击1个空的格子，让相同的A合并到这个格子里\n"
      "就能使它们升级到B",
      "點擊1個空的格子，讓相同的A合並到這個格子裏\n"
      "就能使它們升級到B",
      "空の格子をクリックし、同じ「A」をこの格子に合併させることで、\n"
      "「B」にアップさせることができる。"}},
    {TextId::Lesson2, "lesson 2",
     {"Letters can move transversely or vertically,\n"
      "so in this case they can be merge.\n"
      "In the next step, The dark \"B\" will become available.",
      "字母可以横向或纵向移动\n"
      "所以以下这种情况也能合并。\n"
      "注意:浅色的 B 将在下一步变为实体。",
      "字母可以橫向或縱向移動\n"
      "所以以下這種情況也能合並。\n"
      "注意:淺色的 B 將在下一步變爲實體。",
      "アルファベットは横方向または縦移動するので、\n"
      "だから、以下の場合も合併することができま。\n"
      "次のステップにおいて、暗い『B』が利用可能になる。"}},
    {TextId::Lesson3, "lesson 3",
     {"3 letters can get double scores.",
      "3个字母合并可以得到双倍的分数。",
      "3個字母合並可以得到雙倍的分數。",
      "3個と同じアルファベットで、\n"
      "2倍の点数を得ることができます。"}},
    {TextId::Lesson4, "lesson 4",
     {"The 4 \"A\" merge can up to \"C\".",
      "4个 A 合并会直接升到 C 。",
      "4個 A 合並會直接升到 C 。",
      "4つの「A」の合併は「C」に進級することができます。"}},
    {TextId::TutorialClosing, "tutorial closing line",
     {"Let's go for a high score!", "让我们开始挑战高分吧！", "讓我們開始挑戰高分吧！",
      "得点に挑戦させてよ！"}},

    {TextId::RestartCaption, "restart caption", {"Play again", "再来一局", "再來一局", "もう一度"}},
    {TextId::GameOverHeadline, "game-over headline",
     {"No more room!", "无法再合!", "無法再合!", "グリッドはない!"}},
    {TextId::NextCaption, "next caption", {"Next", "下一步", "下一步", "次に"}},
    {TextId::ShareLabel, "share label", {"Share", "朋友要下载", "朋友想要下載", "友達に推薦して"}},
    {TextId::QRCaption, "QR caption",
     {"Scan to download this game", "扫码下载此游戏", "掃碼下載此遊戲", "QRコードを読み取る。"}},
    {TextId::ShareLinkButton, "share link button",
     {"Share link", "分享链接", "分享連結", "リンクを共有"}},
    {TextId::LinkCopiedNote, "link copied note",
     {"Link copied", "链接已复制", "連結已複製", "リンクをコピーしました"}},
    {TextId::ShareMessage, "share message",
     {"Merge letters with me in Lexifuse!", "来和我一起玩 Lexifuse，合并字母吧！",
      "來和我一起玩 Lexifuse，合併字母吧！", "Lexifuseで一緒に文字を合体させよう！"}},

    {TextId::LeaderboardTitle, "leaderboard title",
     {"Leaderboard", "排行榜", "排行榜", "ランキング"}},
    {TextId::PlayerName, "player name", {"You", "你", "你", "あなた"}},
    {TextId::AchievementsTitle, "achievements title", {"Achievements", "成就", "成就", "実績"}},
    {TextId::NoAchievements, "achievements entry",
     {"No achievements yet", "暂无成就", "暫無成就", "実績はまだありません"}},
    {TextId::CloseHint, "panel hint", {"Tap to close", "点击关闭", "點擊關閉", "タップして閉じる"}},

    {TextId::NewBest, "new best", {"New best!", "新纪录！", "新紀錄！", "新記録！"}},
    {TextId::GamesPlayedCaption, "games played caption",
     {"Games played", "已玩局数", "已玩局數", "プレイ回数"}},
    {TextId::BestLetterCaption, "best letter caption",
     {"Best letter", "最佳字母", "最佳字母", "最高の文字"}},

    {TextId::NotKeptNote, "not kept note",
     {"Your progress is not being saved", "游戏进度暂时无法保存", "遊戲進度暫時無法儲存",
      "ゲームの進行を保存できていません"}},

    {TextId::SettingsTitle, "settings title", {"Settings", "设置", "設定", "設定"}},
    {TextId::SoundRow, "sound row", {"Sound", "声音", "聲音", "サウンド"}},
    {TextId::ThemeRow, "theme row", {"Theme", "主题", "主題", "テーマ"}},
    {TextId::MotionRow, "motion row", {"Calm motion", "减少动画", "減少動畫", "動きを控えめに"}},
    {TextId::HelpRow, "help row", {"How to play", "玩法说明", "玩法說明", "遊び方"}},
    {TextId::FullScreenRow, "full screen row", {"Full screen", "全屏", "全螢幕", "全画面"}},
    {TextId::CloseButton, "close button", {"Close", "关闭", "關閉", "閉じる"}},
    {TextId::SwitchOn, "switch on", {"On", "开", "開", "オン"}},
    {TextId::SwitchOff, "switch off", {"Off", "关", "關", "オフ"}},
    {TextId::ThemeSystem, "system theme", {"System", "跟随系统", "跟隨系統", "システム"}},
    {TextId::ThemeLight, "light theme", {"Light", "浅色", "淺色", "ライト"}},
    {TextId::ThemeDark, "dark theme", {"Dark", "深色", "深色", "ダーク"}},

    {TextId::HelpMerge, "help on merging",
     {"Tap an empty cell: the nearest equal letters in its row and column fly in and merge. "
      "Two make the next letter, three score double, four jump two letters.",
      "点击空格：同一行和同一列中最近的相同字母会飞过来合并。"
      "两个升一级，三个得双倍分数，四个直接升两级。",
      "點擊空格：同一行和同一列中最近的相同字母會飛過來合併。"
      "兩個升一級，三個得雙倍分數，四個直接升兩級。",
      "空いたマスをタップすると、同じ行と列で一番近い同じ文字が飛んできて合体します。"
      "2つで次の文字、3つで得点が2倍、4つで2つ先の文字になります。"}},
    {TextId::HelpPreview, "help on preview letters",
     {"Faded letters show where the next letters will land.",
      "半透明的字母表示下一步新字母出现的位置。",
      "半透明的字母表示下一步新字母出現的位置。",
      "うすい文字は、次の文字が現れる場所です。"}},
    {TextId::HelpItems, "help on items",
     {"Two items help: one clears every \"A\", the other moves or swaps letters. "
      "After each use an item rests for longer: 15, 30, then 60 minutes.",
      "两个道具：一个清除所有 A，另一个移动或交换字母。"
      "每用一次，冷却更久：15、30、60 分钟。",
      "兩個道具：一個清除所有 A，另一個移動或交換字母。"
      "每用一次，冷卻更久：15、30、60 分鐘。",
      "アイテムは2つ：1つはすべての「A」を消し、もう1つは文字を移動・交換します。"
      "使うたびに待ち時間が長くなります：15分、30分、60分。"}},
    {TextId::HelpNext, "help on the next step",
     {"Stuck? The next step places the faded letters without a merge.",
      "无法合并时，“下一步”会直接放下半透明的字母。",
      "無法合併時，「下一步」會直接放下半透明的字母。",
      "動けないときは「次に」で、うすい文字をそのまま置けます。"}},

    {TextId::OpenElsewhere, "open in another tab note",
     {"Lexifuse is open in another tab.",
      "Lexifuse 已在另一个标签页中打开。",
      "Lexifuse 已在另一個分頁中開啟。",
      "Lexifuse は別のタブで開いています。"}},
    {TextId::PlayHere, "play here button",
     {"Play here", "在这里玩", "在這裡玩", "ここでプレイ"}},
    {TextId::TurnUpright, "turn the phone note",
     {"Turn your phone upright to play.",
      "请把手机竖过来继续玩。",
      "請將手機轉成直向繼續玩。",
      "スマートフォンを縦向きにしてプレイしてください。"}},
}};
// clang-format on

// Each row sits at the place of its id and has a text in every language.
constexpr bool rowsAreComplete() {
    // kRows has kTextCount places however many rows are written, so a forgotten row moves the
    // later ones up and leaves a zero-initialized one at the end. Without the BestCaption row,
    // index 1 would hold ItemTip, whose id is 2, and the check stops there. Without the last row,
    // the place left over has id 0 and an empty name, and fails on both counts.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].id != static_cast<TextId>(i) || kRows[i].name.empty()) return false;
        // Only emptiness is checked here: two translations in each other's place would pass, so
        // the column order has to be kept by hand.
        for (std::string_view translation : kRows[i].byLanguage) {
            if (translation.empty()) return false;
        }
    }
    return true;
}
// Evaluated by the compiler, so it costs nothing at run time. rowOf() can index without comparing
// ids because this holds.
static_assert(rowsAreComplete(),
              "every text needs its own row, in the order of TextId, "
              "with a text in every language");

// An id outside the table (a cast number, TextId::Count) reads as the empty row.
const Row& rowOf(TextId id) {
    // Static because rowOf() returns a reference that must outlive the call. Its name and
    // translations are empty views, so an unknown id gives an empty text in whichever language is
    // asked for.
    static constexpr Row kNoRow{TextId::Count, {}, {}};
    const auto index = static_cast<std::size_t>(id);
    // One upper bound is enough: a negative id turns into a huge index in the unsigned cast and
    // lands on kNoRow too.
    return index < kRows.size() ? kRows[index] : kNoRow;
}

}  // namespace

std::string_view text(TextId id, engine::Language language) {
    // Through the code, so that a language value outside the enum reads in English.
    const engine::Language known = engine::languageOfCode(engine::languageCode(language));
    // The code serves as the column, 0 to 3 in the order of the Row's translations: ThemeRow with
    // code 2 reads the third one, 主題. A code past the last column would index outside the array,
    // which the folding above prevents.
    return rowOf(id).byLanguage[static_cast<std::size_t>(engine::languageCode(known))];
}

std::string_view text(TextId id, int lan) {
    // An unknown code such as 7 becomes English here, thus column 0; the other overload then does
    // the lookup.
    return text(id, engine::languageOfCode(lan));
}

std::string_view textName(TextId id) {
    return rowOf(id).name;
}

void showTranslation(engine::Text* label, TextId id, int lan) {
    // Resolved before the test, so that an unknown code counts as English and leaves the label as
    // it was; comparing lan with 0 would let such a code overwrite the label with the English row.
    const engine::Language language = engine::languageOfCode(lan);
    // The null test lets components pass label fields that start as nullptr without testing them
    // first.
    if (label && language != engine::Language::English)
        label->setText(std::string(text(id, language)));
}

}  // namespace texts
