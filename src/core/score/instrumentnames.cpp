/*
 * Maps a program number to a display name by its position in a fixed table. The table holds the
 * Japanese source texts, and instrumentName() looks up the translation on each call, so nothing is
 * cached and a name fetched after a language change comes out in the new language.
 * QT_TRANSLATE_NOOP leaves the literal unchanged and only marks it for Qt's translation tools. The
 * source text is also the key of its translation, so editing a name here, even by a space,
 * detaches it from its translations until those are updated too.
 */
#include "core/score/instrumentnames.h"

#include <QCoreApplication>

#include <array>

namespace {

// The General MIDI programs under their Japanese names, as the list shows
// them (a few carry a stray "ノ" or a trailing space; they stay as they are).
constexpr std::array<const char *, 128> kNames = {
    QT_TRANSLATE_NOOP("InstrumentNames", "アコースティックピアノ"), // 0
    QT_TRANSLATE_NOOP("InstrumentNames", "ブライトピアノ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "エレクトリックグランドピアノ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ホンキートンクピアノノ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "エレクトリックピアノ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "エレクトリックピアノ2"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ハープシコード"),
    QT_TRANSLATE_NOOP("InstrumentNames", "クラビネット"),
    QT_TRANSLATE_NOOP("InstrumentNames", "チェレスタノ"), // 8
    QT_TRANSLATE_NOOP("InstrumentNames", "グロッケンシュピール"),
    QT_TRANSLATE_NOOP("InstrumentNames", "オルゴール"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ヴィブラフォン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "マリンバノ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シロフォン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "チューブラーベル"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ダルシマー"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ドローバーオルガン"), // 16
    QT_TRANSLATE_NOOP("InstrumentNames", "パーカッシブオルガン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ロックオルガン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "チャーチオルガン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "リードオルガン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "アコーディオン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ハーモニカ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "タンゴアコーディオン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "アコースティックギター（ナイロン弦）"), // 24
    QT_TRANSLATE_NOOP("InstrumentNames", "アコースティックギター（スチール弦）"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ジャズギター"),
    QT_TRANSLATE_NOOP("InstrumentNames", "クリーンギター"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ミュートギター"),
    QT_TRANSLATE_NOOP("InstrumentNames", "オーバードライブギター"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ディストーションギター"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ギターハーモニクス"),
    QT_TRANSLATE_NOOP("InstrumentNames", "アコースティックベース"), // 32
    QT_TRANSLATE_NOOP("InstrumentNames", "フィンガー・ベース"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ピック・ベース"),
    QT_TRANSLATE_NOOP("InstrumentNames", "フレットレスベース"),
    QT_TRANSLATE_NOOP("InstrumentNames", "スラップベース 1"),
    QT_TRANSLATE_NOOP("InstrumentNames", "スラップベース 2"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シンセベース 1"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シンセベース 2"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ヴァイオリン"), // 40
    QT_TRANSLATE_NOOP("InstrumentNames", "ヴィオラ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "チェロ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "コントラバス"),
    QT_TRANSLATE_NOOP("InstrumentNames", "トレモロ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ピッチカート"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ハープ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ティンパニ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ストリングアンサンブル 1"), // 48
    QT_TRANSLATE_NOOP("InstrumentNames", "ストリングアンサンブル 2"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シンセストリングス 1"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シンセストリングス 2"),
    QT_TRANSLATE_NOOP("InstrumentNames", "声 あ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "声 お"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シンセヴォイス"),
    QT_TRANSLATE_NOOP("InstrumentNames", "オーケストラヒット"),
    QT_TRANSLATE_NOOP("InstrumentNames", "トランペット"), // 56
    QT_TRANSLATE_NOOP("InstrumentNames", "トロンボーン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "チューバ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ミュート トランペット"),
    QT_TRANSLATE_NOOP("InstrumentNames", "フレンチ・ホルン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ブラスセクション"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シンセブラス 1"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シンセブラス 2"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ソプラノサックス"), // 64
    QT_TRANSLATE_NOOP("InstrumentNames", "アルトサックス"),
    QT_TRANSLATE_NOOP("InstrumentNames", "テナーサックス"),
    QT_TRANSLATE_NOOP("InstrumentNames", "バリトンサックス"),
    QT_TRANSLATE_NOOP("InstrumentNames", "オーボエ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "イングリッシュホルン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ファゴット"),
    QT_TRANSLATE_NOOP("InstrumentNames", "クラリネット"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ピッコロ"), // 72
    QT_TRANSLATE_NOOP("InstrumentNames", "フルート"),
    QT_TRANSLATE_NOOP("InstrumentNames", "リコーダー"),
    QT_TRANSLATE_NOOP("InstrumentNames", "パンフルート"),
    QT_TRANSLATE_NOOP("InstrumentNames", "茶瓶"),
    QT_TRANSLATE_NOOP("InstrumentNames", "尺八"),
    QT_TRANSLATE_NOOP("InstrumentNames", "口笛"),
    QT_TRANSLATE_NOOP("InstrumentNames", "オカリナ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "矩形波"), // 80
    QT_TRANSLATE_NOOP("InstrumentNames", "ノコギリ波"),
    QT_TRANSLATE_NOOP("InstrumentNames", "カリオペ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "チフ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "チャランゴ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "声"),
    QT_TRANSLATE_NOOP("InstrumentNames", "フィフスズ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "バス + リード"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ファンタジア "), // 88
    QT_TRANSLATE_NOOP("InstrumentNames", "ウォーム"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ポリシンセ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "クワイア"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ボウ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "メタリック"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ハロー"),
    QT_TRANSLATE_NOOP("InstrumentNames", "スウィープ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "雨"), // 96
    QT_TRANSLATE_NOOP("InstrumentNames", "サウンドトラック"),
    QT_TRANSLATE_NOOP("InstrumentNames", "クリスタル"),
    QT_TRANSLATE_NOOP("InstrumentNames", "アトモスフィア"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ブライトネス"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ゴブリン"),
    QT_TRANSLATE_NOOP("InstrumentNames", "エコー"),
    QT_TRANSLATE_NOOP("InstrumentNames", "サイファイ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シタール"), // 104
    QT_TRANSLATE_NOOP("InstrumentNames", "バンジョー"),
    QT_TRANSLATE_NOOP("InstrumentNames", "三味線"),
    QT_TRANSLATE_NOOP("InstrumentNames", "琴"),
    QT_TRANSLATE_NOOP("InstrumentNames", "カリンバ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "バグパイプ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "フィドル"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シャハナーイ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ティンクルベル"), // 112
    QT_TRANSLATE_NOOP("InstrumentNames", "アゴゴ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "スチールドラム"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ウッドブロック"),
    QT_TRANSLATE_NOOP("InstrumentNames", "太鼓"),
    QT_TRANSLATE_NOOP("InstrumentNames", "メロディックタム"),
    QT_TRANSLATE_NOOP("InstrumentNames", "シンセドラム"),
    QT_TRANSLATE_NOOP("InstrumentNames", "逆シンバル"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ギターフレットノイズ"), // 120
    QT_TRANSLATE_NOOP("InstrumentNames", "ブレスノイズ"),
    QT_TRANSLATE_NOOP("InstrumentNames", "海岸"),
    QT_TRANSLATE_NOOP("InstrumentNames", "鳥の囀り"),
    QT_TRANSLATE_NOOP("InstrumentNames", "電話"),
    QT_TRANSLATE_NOOP("InstrumentNames", "ヘリコプター"),
    QT_TRANSLATE_NOOP("InstrumentNames", "拍手"),
    QT_TRANSLATE_NOOP("InstrumentNames", "銃声"),
};

} // namespace

// The number counts from 0 and is the index itself, so 0 gives the acoustic piano, 40 the violin
// and 73 the flute; a list that counts from 1 is one higher. Order in the table is therefore the
// whole mapping: moving or inserting an entry renames the programs after it. One entry too few
// would still compile and leave a null pointer at the end, while one too many is rejected by the
// compiler. The numbers beside every eighth entry help to check that nothing has slipped.
QString instrumentName(int program)
{
    // The context must be the same "InstrumentNames" that the table's entries are marked with, or
    // no translation is found. When there is none, translate() returns the source text, so the
    // Japanese name is shown rather than an empty one. at() checks the range: 128 throws
    // std::out_of_range, and so does -1, which the cast turns into a huge index. Callers must
    // therefore pass 0 to 127 or be ready for the exception.
    return QCoreApplication::translate("InstrumentNames", kNames.at(std::size_t(program)));
}
