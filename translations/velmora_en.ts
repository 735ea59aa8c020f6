<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>InstrumentNames</name>
    <message>
        <source>アコースティックピアノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブライトピアノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エレクトリックグランドピアノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ホンキートンクピアノノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エレクトリックピアノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エレクトリックピアノ2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ハープシコード</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クラビネット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チェレスタノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>グロッケンシュピール</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オルゴール</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヴィブラフォン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>マリンバノ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シロフォン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チューブラーベル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ダルシマー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ドローバーオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>パーカッシブオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ロックオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チャーチオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リードオルガン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アコーディオン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ハーモニカ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タンゴアコーディオン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アコースティックギター（ナイロン弦）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アコースティックギター（スチール弦）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ジャズギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クリーンギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ミュートギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オーバードライブギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ディストーションギター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ギターハーモニクス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アコースティックベース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フィンガー・ベース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ピック・ベース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フレットレスベース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スラップベース 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スラップベース 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセベース 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセベース 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヴァイオリン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヴィオラ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チェロ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コントラバス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トレモロ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ピッチカート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ハープ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ティンパニ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ストリングアンサンブル 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ストリングアンサンブル 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセストリングス 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセストリングス 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声 あ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声 お</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセヴォイス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オーケストラヒット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トランペット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トロンボーン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チューバ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ミュート トランペット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フレンチ・ホルン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブラスセクション</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセブラス 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセブラス 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ソプラノサックス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アルトサックス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テナーサックス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バリトンサックス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オーボエ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>イングリッシュホルン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファゴット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クラリネット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ピッコロ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フルート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リコーダー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>パンフルート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>茶瓶</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尺八</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>口笛</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オカリナ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>矩形波</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ノコギリ波</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カリオペ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チフ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チャランゴ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フィフスズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バス + リード</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファンタジア </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ウォーム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ポリシンセ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クワイア</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ボウ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メタリック</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ハロー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スウィープ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>雨</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サウンドトラック</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クリスタル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アトモスフィア</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブライトネス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴブリン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エコー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サイファイ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シタール</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バンジョー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>三味線</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>琴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カリンバ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バグパイプ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フィドル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シャハナーイ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ティンクルベル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アゴゴ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スチールドラム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ウッドブロック</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>太鼓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メロディックタム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンセドラム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>逆シンバル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ギターフレットノイズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブレスノイズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>海岸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>鳥の囀り</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>電話</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘリコプター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拍手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>銃声</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguageSwitch</name>
    <message>
        <source>言語</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自動</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LineReading</name>
    <message>
        <source>空の</source>
        <translation>is empty</translation>
    </message>
    <message>
        <source>末尾に空白がある</source>
        <translation>ends with a blank</translation>
    </message>
    <message>
        <source>途中に空白がある</source>
        <translation>has a blank inside</translation>
    </message>
    <message>
        <source>全角文字を含む</source>
        <translation>holds full-width characters</translation>
    </message>
    <message>
        <source>32ビットに収まらない</source>
        <translation>does not fit in 32 bits</translation>
    </message>
    <message>
        <source>数値として読めない</source>
        <translation>is not a number</translation>
    </message>
    <message>
        <source>全角のカンマ「，」</source>
        <translation>a full-width comma “，”</translation>
    </message>
    <message>
        <source>読点「、」</source>
        <translation>an ideographic comma “、”</translation>
    </message>
    <message>
        <source>全角のセミコロン「；」</source>
        <translation>a full-width semicolon “；”</translation>
    </message>
    <message>
        <source>セミコロン「;」</source>
        <translation>a semicolon “;”</translation>
    </message>
    <message>
        <source>ピリオド「.」</source>
        <translation>a full stop “.”</translation>
    </message>
    <message>
        <source>全角のピリオド「．」</source>
        <translation>a full-width full stop “．”</translation>
    </message>
    <message>
        <source>コロン「:」</source>
        <translation>a colon “:”</translation>
    </message>
    <message>
        <source>全角のコロン「：」</source>
        <translation>a full-width colon “：”</translation>
    </message>
    <message>
        <source>スラッシュ「/」</source>
        <translation>a slash “/”</translation>
    </message>
    <message>
        <source>全角のスラッシュ「／」</source>
        <translation>a full-width slash “／”</translation>
    </message>
    <message>
        <source>アンダースコア「_」</source>
        <translation>an underscore “_”</translation>
    </message>
    <message>
        <source>全角のアンダースコア「＿」</source>
        <translation>a full-width underscore “＿”</translation>
    </message>
    <message>
        <source>ハイフン「-」</source>
        <translation>a hyphen “-”</translation>
    </message>
    <message>
        <source>全角のハイフン「－」</source>
        <translation>a full-width hyphen “－”</translation>
    </message>
    <message>
        <source>全角数字</source>
        <translation>full-width digits</translation>
    </message>
    <message>
        <source>連続したカンマ</source>
        <translation>doubled commas</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>blanks</translation>
    </message>
    <message>
        <source>、</source>
        <comment>between the slips of a list</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>音名「%1」は音程として読めないため休符になります。%1 は %2 と書きます</source>
        <translation>The note name “%1” is not read as a pitch, so this is a rest. Write %1 as %2</translation>
    </message>
    <message>
        <source>音名「%1」は音程として読めないため休符になります。%2 と書くと %1 (%3) が鳴ります</source>
        <translation>The note name “%1” is not read as a pitch, so this is a rest. Write %2 to play %1 (%3)</translation>
    </message>
    <message>
        <source>音名「%1」で始まる行は読み飛ばされ、何も鳴りません。%1 は %2 と書きます</source>
        <translation>A line starting with the note name “%1” is skipped: nothing plays. Write %1 as %2</translation>
    </message>
    <message>
        <source>音名「%1」で始まる行は読み飛ばされ、何も鳴りません。%2 と書くと %1 (%3) が鳴ります</source>
        <translation>A line starting with the note name “%1” is skipped: nothing plays. Write %2 to play %1 (%3)</translation>
    </message>
    <message>
        <source>音程「%1」は%2ため、休符になります</source>
        <translation>The pitch “%1” %2, so this is a rest</translation>
    </message>
    <message>
        <source>音程 %1 は範囲外で、下位8ビットの 0 になるため休符になります</source>
        <translation>The pitch %1 is out of range; its lower 8 bits are 0, so this is a rest</translation>
    </message>
    <message>
        <source>音程 %1 は範囲外で、下位8ビットの %2 として鳴ります</source>
        <translation>The pitch %1 is out of range and plays as its lower 8 bits, %2</translation>
    </message>
    <message>
        <source>音程 %1 は 0〜127 の範囲外のため、鳴りません</source>
        <translation>The pitch %1 is outside 0 to 127, so it never sounds</translation>
    </message>
    <message>
        <source>音程 %1 は下位8ビットの %2 になり、0〜127 の範囲外のため鳴りません</source>
        <translation>The pitch %1 becomes its lower 8 bits, %2, which is outside 0 to 127, so it never sounds</translation>
    </message>
    <message>
        <source>長さが空のため 0 になり、音が鳴りません</source>
        <translation>The length is empty, so it is 0 and nothing sounds</translation>
    </message>
    <message>
        <source>長さ「%1」は%2ため 0 になり、音が鳴りません</source>
        <translation>The length “%1” %2, so it is 0 and nothing sounds</translation>
    </message>
    <message>
        <source>長さ 0 のため、音が鳴りません</source>
        <translation>The length is 0, so nothing sounds</translation>
    </message>
    <message>
        <source>長さ %1 は下位8ビットの 0 になるため、音が鳴りません</source>
        <translation>The length %1 becomes its lower 8 bits, 0, so nothing sounds</translation>
    </message>
    <message>
        <source>長さ %1 は 1〜255 の範囲外で、下位8ビットの %2 になります</source>
        <translation>The length %1 is outside 1 to 255 and becomes its lower 8 bits, %2</translation>
    </message>
    <message>
        <source>音符に見えますが、%1があるため読み飛ばされます</source>
        <translation>Looks like a note but is skipped because of %1</translation>
    </message>
    <message>
        <source>音符に見えますが、3つ目の項目「%1」があるため読み飛ばされます</source>
        <translation>Looks like a note but is skipped because of a third piece “%1”</translation>
    </message>
    <message>
        <source>行区切り文字 (U+2028) を含み、2行に見えますが1行として読まれます</source>
        <translation>Holds a line separator (U+2028): looks like two lines but is read as one</translation>
    </message>
    <message>
        <source>音符がありません: 何も鳴りません</source>
        <translation>No notes: nothing will play</translation>
    </message>
</context>
<context>
    <name>NoteNames</name>
    <message>
        <source>全</source>
        <translation>whole</translation>
    </message>
    <message>
        <source>付点2分</source>
        <translation>dotted half</translation>
    </message>
    <message>
        <source>2分</source>
        <translation>half</translation>
    </message>
    <message>
        <source>付点4分</source>
        <translation>dotted quarter</translation>
    </message>
    <message>
        <source>3連2分</source>
        <translation>half triplet</translation>
    </message>
    <message>
        <source>4分</source>
        <translation>quarter</translation>
    </message>
    <message>
        <source>付点8分</source>
        <translation>dotted eighth</translation>
    </message>
    <message>
        <source>3連4分</source>
        <translation>quarter triplet</translation>
    </message>
    <message>
        <source>8分</source>
        <translation>eighth</translation>
    </message>
    <message>
        <source>3連8分</source>
        <translation>eighth triplet</translation>
    </message>
    <message>
        <source>16分</source>
        <translation>16th</translation>
    </message>
    <message>
        <source>3連16分</source>
        <translation>16th triplet</translation>
    </message>
    <message>
        <source>48分</source>
        <translation>48th</translation>
    </message>
    <message>
        <source>%1+%2</source>
        <comment>a tie of two lengths</comment>
        <translation>%1 + %2</translation>
    </message>
    <message>
        <source>%1tick</source>
        <translation>%1 ticks</translation>
    </message>
    <message>
        <source>休</source>
        <translation>rest</translation>
    </message>
    <message>
        <source>無音</source>
        <translation>silent</translation>
    </message>
</context>
<context>
    <name>ScoreDocument</name>
    <message>
        <source>開く…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上書き保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を付けて保存…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>ヴェルモラ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テンポ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>再生</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>楽譜データ(ここにメモ帳等から入力したデータを貼り付けてください&#x3000;音程,長さ）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>楽譜データ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考：音程,長さ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考：音程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ソ&#x3000;：79
ファ：77
ミ&#x3000;：76
レ&#x3000;：74
ド&#x3000;：72
シ&#x3000;：71
ラ&#x3000;：69
ソ&#x3000;：67
ファ：65
ミ&#x3000;：64
レ&#x3000;：62
ド&#x3000;：60
シ&#x3000;：59
ラ&#x3000;：57
ソ&#x3000;：55
ファ：53
ミ&#x3000;：52
レ&#x3000;：50
ド&#x3000;：48
休符：0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考：長さ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二分音符：24
四分音符：12
八分音符：6
16分音符：3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
