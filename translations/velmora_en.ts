<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>FixActions</name>
    <message>
        <source>この行を直す</source>
        <translation>Fix this line</translation>
    </message>
    <message>
        <source>すべて直す</source>
        <translation>Fix all lines</translation>
    </message>
</context>
<context>
    <name>InstrumentNames</name>
    <message>
        <source>アコースティックピアノ</source>
        <translation>Acoustic Grand Piano</translation>
    </message>
    <message>
        <source>ブライトピアノ</source>
        <translation>Bright Acoustic Piano</translation>
    </message>
    <message>
        <source>エレクトリックグランドピアノ</source>
        <translation>Electric Grand Piano</translation>
    </message>
    <message>
        <source>ホンキートンクピアノノ</source>
        <translation>Honky-tonk Piano</translation>
    </message>
    <message>
        <source>エレクトリックピアノ</source>
        <translation>Electric Piano 1</translation>
    </message>
    <message>
        <source>エレクトリックピアノ2</source>
        <translation>Electric Piano 2</translation>
    </message>
    <message>
        <source>ハープシコード</source>
        <translation>Harpsichord</translation>
    </message>
    <message>
        <source>クラビネット</source>
        <translation>Clavinet</translation>
    </message>
    <message>
        <source>チェレスタノ</source>
        <translation>Celesta</translation>
    </message>
    <message>
        <source>グロッケンシュピール</source>
        <translation>Glockenspiel</translation>
    </message>
    <message>
        <source>オルゴール</source>
        <translation>Music Box</translation>
    </message>
    <message>
        <source>ヴィブラフォン</source>
        <translation>Vibraphone</translation>
    </message>
    <message>
        <source>マリンバノ</source>
        <translation>Marimba</translation>
    </message>
    <message>
        <source>シロフォン</source>
        <translation>Xylophone</translation>
    </message>
    <message>
        <source>チューブラーベル</source>
        <translation>Tubular Bells</translation>
    </message>
    <message>
        <source>ダルシマー</source>
        <translation>Dulcimer</translation>
    </message>
    <message>
        <source>ドローバーオルガン</source>
        <translation>Drawbar Organ</translation>
    </message>
    <message>
        <source>パーカッシブオルガン</source>
        <translation>Percussive Organ</translation>
    </message>
    <message>
        <source>ロックオルガン</source>
        <translation>Rock Organ</translation>
    </message>
    <message>
        <source>チャーチオルガン</source>
        <translation>Church Organ</translation>
    </message>
    <message>
        <source>リードオルガン</source>
        <translation>Reed Organ</translation>
    </message>
    <message>
        <source>アコーディオン</source>
        <translation>Accordion</translation>
    </message>
    <message>
        <source>ハーモニカ</source>
        <translation>Harmonica</translation>
    </message>
    <message>
        <source>タンゴアコーディオン</source>
        <translation>Tango Accordion</translation>
    </message>
    <message>
        <source>アコースティックギター（ナイロン弦）</source>
        <translation>Acoustic Guitar (nylon)</translation>
    </message>
    <message>
        <source>アコースティックギター（スチール弦）</source>
        <translation>Acoustic Guitar (steel)</translation>
    </message>
    <message>
        <source>ジャズギター</source>
        <translation>Electric Guitar (jazz)</translation>
    </message>
    <message>
        <source>クリーンギター</source>
        <translation>Electric Guitar (clean)</translation>
    </message>
    <message>
        <source>ミュートギター</source>
        <translation>Electric Guitar (muted)</translation>
    </message>
    <message>
        <source>オーバードライブギター</source>
        <translation>Overdriven Guitar</translation>
    </message>
    <message>
        <source>ディストーションギター</source>
        <translation>Distortion Guitar</translation>
    </message>
    <message>
        <source>ギターハーモニクス</source>
        <translation>Guitar Harmonics</translation>
    </message>
    <message>
        <source>アコースティックベース</source>
        <translation>Acoustic Bass</translation>
    </message>
    <message>
        <source>フィンガー・ベース</source>
        <translation>Electric Bass (finger)</translation>
    </message>
    <message>
        <source>ピック・ベース</source>
        <translation>Electric Bass (pick)</translation>
    </message>
    <message>
        <source>フレットレスベース</source>
        <translation>Fretless Bass</translation>
    </message>
    <message>
        <source>スラップベース 1</source>
        <translation>Slap Bass 1</translation>
    </message>
    <message>
        <source>スラップベース 2</source>
        <translation>Slap Bass 2</translation>
    </message>
    <message>
        <source>シンセベース 1</source>
        <translation>Synth Bass 1</translation>
    </message>
    <message>
        <source>シンセベース 2</source>
        <translation>Synth Bass 2</translation>
    </message>
    <message>
        <source>ヴァイオリン</source>
        <translation>Violin</translation>
    </message>
    <message>
        <source>ヴィオラ</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>チェロ</source>
        <translation>Cello</translation>
    </message>
    <message>
        <source>コントラバス</source>
        <translation>Contrabass</translation>
    </message>
    <message>
        <source>トレモロ</source>
        <translation>Tremolo Strings</translation>
    </message>
    <message>
        <source>ピッチカート</source>
        <translation>Pizzicato Strings</translation>
    </message>
    <message>
        <source>ハープ</source>
        <translation>Orchestral Harp</translation>
    </message>
    <message>
        <source>ティンパニ</source>
        <translation>Timpani</translation>
    </message>
    <message>
        <source>ストリングアンサンブル 1</source>
        <translation>String Ensemble 1</translation>
    </message>
    <message>
        <source>ストリングアンサンブル 2</source>
        <translation>String Ensemble 2</translation>
    </message>
    <message>
        <source>シンセストリングス 1</source>
        <translation>Synth Strings 1</translation>
    </message>
    <message>
        <source>シンセストリングス 2</source>
        <translation>Synth Strings 2</translation>
    </message>
    <message>
        <source>声 あ</source>
        <translation>Choir Aahs</translation>
    </message>
    <message>
        <source>声 お</source>
        <translation>Voice Oohs</translation>
    </message>
    <message>
        <source>シンセヴォイス</source>
        <translation>Synth Voice</translation>
    </message>
    <message>
        <source>オーケストラヒット</source>
        <translation>Orchestra Hit</translation>
    </message>
    <message>
        <source>トランペット</source>
        <translation>Trumpet</translation>
    </message>
    <message>
        <source>トロンボーン</source>
        <translation>Trombone</translation>
    </message>
    <message>
        <source>チューバ</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <source>ミュート トランペット</source>
        <translation>Muted Trumpet</translation>
    </message>
    <message>
        <source>フレンチ・ホルン</source>
        <translation>French Horn</translation>
    </message>
    <message>
        <source>ブラスセクション</source>
        <translation>Brass Section</translation>
    </message>
    <message>
        <source>シンセブラス 1</source>
        <translation>Synth Brass 1</translation>
    </message>
    <message>
        <source>シンセブラス 2</source>
        <translation>Synth Brass 2</translation>
    </message>
    <message>
        <source>ソプラノサックス</source>
        <translation>Soprano Sax</translation>
    </message>
    <message>
        <source>アルトサックス</source>
        <translation>Alto Sax</translation>
    </message>
    <message>
        <source>テナーサックス</source>
        <translation>Tenor Sax</translation>
    </message>
    <message>
        <source>バリトンサックス</source>
        <translation>Baritone Sax</translation>
    </message>
    <message>
        <source>オーボエ</source>
        <translation>Oboe</translation>
    </message>
    <message>
        <source>イングリッシュホルン</source>
        <translation>English Horn</translation>
    </message>
    <message>
        <source>ファゴット</source>
        <translation>Bassoon</translation>
    </message>
    <message>
        <source>クラリネット</source>
        <translation>Clarinet</translation>
    </message>
    <message>
        <source>ピッコロ</source>
        <translation>Piccolo</translation>
    </message>
    <message>
        <source>フルート</source>
        <translation>Flute</translation>
    </message>
    <message>
        <source>リコーダー</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>パンフルート</source>
        <translation>Pan Flute</translation>
    </message>
    <message>
        <source>茶瓶</source>
        <translation>Blown Bottle</translation>
    </message>
    <message>
        <source>尺八</source>
        <translation>Shakuhachi</translation>
    </message>
    <message>
        <source>口笛</source>
        <translation>Whistle</translation>
    </message>
    <message>
        <source>オカリナ</source>
        <translation>Ocarina</translation>
    </message>
    <message>
        <source>矩形波</source>
        <translation>Lead 1 (square)</translation>
    </message>
    <message>
        <source>ノコギリ波</source>
        <translation>Lead 2 (sawtooth)</translation>
    </message>
    <message>
        <source>カリオペ</source>
        <translation>Lead 3 (calliope)</translation>
    </message>
    <message>
        <source>チフ</source>
        <translation>Lead 4 (chiff)</translation>
    </message>
    <message>
        <source>チャランゴ</source>
        <translation>Lead 5 (charang)</translation>
    </message>
    <message>
        <source>声</source>
        <translation>Lead 6 (voice)</translation>
    </message>
    <message>
        <source>フィフスズ</source>
        <translation>Lead 7 (fifths)</translation>
    </message>
    <message>
        <source>バス + リード</source>
        <translation>Lead 8 (bass + lead)</translation>
    </message>
    <message>
        <source>ファンタジア </source>
        <translation>Pad 1 (new age)</translation>
    </message>
    <message>
        <source>ウォーム</source>
        <translation>Pad 2 (warm)</translation>
    </message>
    <message>
        <source>ポリシンセ</source>
        <translation>Pad 3 (polysynth)</translation>
    </message>
    <message>
        <source>クワイア</source>
        <translation>Pad 4 (choir)</translation>
    </message>
    <message>
        <source>ボウ</source>
        <translation>Pad 5 (bowed)</translation>
    </message>
    <message>
        <source>メタリック</source>
        <translation>Pad 6 (metallic)</translation>
    </message>
    <message>
        <source>ハロー</source>
        <translation>Pad 7 (halo)</translation>
    </message>
    <message>
        <source>スウィープ</source>
        <translation>Pad 8 (sweep)</translation>
    </message>
    <message>
        <source>雨</source>
        <translation>FX 1 (rain)</translation>
    </message>
    <message>
        <source>サウンドトラック</source>
        <translation>FX 2 (soundtrack)</translation>
    </message>
    <message>
        <source>クリスタル</source>
        <translation>FX 3 (crystal)</translation>
    </message>
    <message>
        <source>アトモスフィア</source>
        <translation>FX 4 (atmosphere)</translation>
    </message>
    <message>
        <source>ブライトネス</source>
        <translation>FX 5 (brightness)</translation>
    </message>
    <message>
        <source>ゴブリン</source>
        <translation>FX 6 (goblins)</translation>
    </message>
    <message>
        <source>エコー</source>
        <translation>FX 7 (echoes)</translation>
    </message>
    <message>
        <source>サイファイ</source>
        <translation>FX 8 (sci-fi)</translation>
    </message>
    <message>
        <source>シタール</source>
        <translation>Sitar</translation>
    </message>
    <message>
        <source>バンジョー</source>
        <translation>Banjo</translation>
    </message>
    <message>
        <source>三味線</source>
        <translation>Shamisen</translation>
    </message>
    <message>
        <source>琴</source>
        <translation>Koto</translation>
    </message>
    <message>
        <source>カリンバ</source>
        <translation>Kalimba</translation>
    </message>
    <message>
        <source>バグパイプ</source>
        <translation>Bagpipe</translation>
    </message>
    <message>
        <source>フィドル</source>
        <translation>Fiddle</translation>
    </message>
    <message>
        <source>シャハナーイ</source>
        <translation>Shanai</translation>
    </message>
    <message>
        <source>ティンクルベル</source>
        <translation>Tinkle Bell</translation>
    </message>
    <message>
        <source>アゴゴ</source>
        <translation>Agogo</translation>
    </message>
    <message>
        <source>スチールドラム</source>
        <translation>Steel Drums</translation>
    </message>
    <message>
        <source>ウッドブロック</source>
        <translation>Woodblock</translation>
    </message>
    <message>
        <source>太鼓</source>
        <translation>Taiko Drum</translation>
    </message>
    <message>
        <source>メロディックタム</source>
        <translation>Melodic Tom</translation>
    </message>
    <message>
        <source>シンセドラム</source>
        <translation>Synth Drum</translation>
    </message>
    <message>
        <source>逆シンバル</source>
        <translation>Reverse Cymbal</translation>
    </message>
    <message>
        <source>ギターフレットノイズ</source>
        <translation>Guitar Fret Noise</translation>
    </message>
    <message>
        <source>ブレスノイズ</source>
        <translation>Breath Noise</translation>
    </message>
    <message>
        <source>海岸</source>
        <translation>Seashore</translation>
    </message>
    <message>
        <source>鳥の囀り</source>
        <translation>Bird Tweet</translation>
    </message>
    <message>
        <source>電話</source>
        <translation>Telephone Ring</translation>
    </message>
    <message>
        <source>ヘリコプター</source>
        <translation>Helicopter</translation>
    </message>
    <message>
        <source>拍手</source>
        <translation>Applause</translation>
    </message>
    <message>
        <source>銃声</source>
        <translation>Gunshot</translation>
    </message>
</context>
<context>
    <name>LanguageSwitch</name>
    <message>
        <source>言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Auto</translation>
    </message>
</context>
<context>
    <name>MidiKeyboard</name>
    <message>
        <source>MIDI入力</source>
        <translation>MIDI input</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>和音の%1音から最高音 %2 (%3) を入力</source>
        <translation>Entered the highest of %1 notes struck together: %2 (%3)</translation>
    </message>
    <message>
        <source>MIDI入力のポートがなくなりました</source>
        <translation>The MIDI input port has gone</translation>
    </message>
</context>
<context>
    <name>NoteColumn</name>
    <message>
        <source>ファ#5 付点2分</source>
        <extracomment>Not shown: the column is made as wide as this name in the window&apos;s font. The widest name of a pitch and a single length.</extracomment>
        <translation>ファ#5 dotted quarter</translation>
    </message>
    <message>
        <source>音名: ドレミ</source>
        <translation>Note names: Do Re Mi</translation>
    </message>
    <message>
        <source>音名: CDE</source>
        <translation>Note names: C D E</translation>
    </message>
    <message>
        <source>中央のド: C4 (60)</source>
        <translation>Middle C: C4 (60)</translation>
    </message>
    <message>
        <source>中央のド: C3 (60)</source>
        <translation>Middle C: C3 (60)</translation>
    </message>
    <message>
        <source>音名を表示しない</source>
        <translation>Hide note names</translation>
    </message>
</context>
<context>
    <name>PianoRoll</name>
    <message>
        <source>ピアノロール</source>
        <translation>Piano roll</translation>
    </message>
</context>
<context>
    <name>PianoRollPanel</name>
    <message>
        <source>ピアノロール</source>
        <translation>Piano roll</translation>
    </message>
</context>
<context>
    <name>PracticeMenu</name>
    <message>
        <source>クリック音</source>
        <translation>Click</translation>
    </message>
    <message>
        <source>カウントイン</source>
        <translation>Count-in</translation>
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
    <name>StepEntry</name>
    <message>
        <source>ステップ入力</source>
        <translation>Step entry</translation>
    </message>
    <message>
        <source>ステップ入力: %1&#x3000;オクターブ: %2〜%3</source>
        <translation>Step entry: %1   Octave: %2–%3</translation>
    </message>
    <message>
        <source>%1&#x3000;%2</source>
        <extracomment>The status, then the last key&apos;s message.</extracomment>
        <translation>%1   %2</translation>
    </message>
    <message>
        <source>入力: %1 (%2)</source>
        <translation>Entered: %1 (%2)</translation>
    </message>
    <message>
        <source>入力: 休符</source>
        <translation>Entered: rest</translation>
    </message>
    <message>
        <source>伸ばせる行がありません</source>
        <translation>No line to lengthen</translation>
    </message>
    <message>
        <source>長さは%1tickまでです</source>
        <translation>Lengths go up to %1 ticks</translation>
    </message>
    <message>
        <source>長さ: %1</source>
        <translation>Length: %1</translation>
    </message>
    <message>
        <source>消せる行がありません</source>
        <translation>No line to remove</translation>
    </message>
    <message>
        <source>1行消しました</source>
        <translation>Removed one line</translation>
    </message>
    <message>
        <source>これより低くできません</source>
        <translation>Cannot go any lower</translation>
    </message>
    <message>
        <source>これより高くできません</source>
        <translation>Cannot go any higher</translation>
    </message>
    <message>
        <source>%1に付点を付けると整数のtickになりません</source>
        <translation>A dotted %1 is not a whole number of ticks</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>ヴェルモラ</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>音色</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>テンポ</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>楽譜データ(ここにメモ帳等から入力したデータを貼り付けてください&#x3000;音程,長さ）</source>
        <translation>Score (paste here what you typed in a text editor: pitch,length)</translation>
    </message>
    <message>
        <source>楽譜データ</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>参考：音程,長さ</source>
        <translation>Pitches and lengths</translation>
    </message>
    <message>
        <source>参考：音程</source>
        <translation>Reference: pitches</translation>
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
        <translation>G5: 79
F5: 77
E5: 76
D5: 74
C5: 72
B4: 71
A4: 69
G4: 67
F4: 65
E4: 64
D4: 62
C4: 60
B3: 59
A3: 57
G3: 55
F3: 53
E3: 52
D3: 50
C3: 48
Rest: 0</translation>
    </message>
    <message>
        <source>参考：長さ</source>
        <translation>Reference: lengths</translation>
    </message>
    <message>
        <source>二分音符：24
四分音符：12
八分音符：6
16分音符：3</source>
        <translation>half: 24
quarter: 12
eighth: 6
16th: 3</translation>
    </message>
</context>
</TS>
