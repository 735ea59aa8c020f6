<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AboutBox</name>
    <message>
        <source>なし（内蔵シンセサイザーは鳴りません）</source>
        <translation>none (the built-in synthesizer stays silent)</translation>
    </message>
    <message>
        <source>&lt;h3&gt;ヴェルモラ %1&lt;/h3&gt;&lt;p&gt;テキストで書いたメロディーを演奏します。&lt;/p&gt;&lt;p&gt;SoundFont: %2&lt;/p&gt;&lt;p&gt;使用しているライブラリ: Qt %3 (LGPL 3), FluidSynth (LGPL 2.1), RtMidi (MIT)&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Velmora %1&lt;/h3&gt;&lt;p&gt;Plays a melody typed as text.&lt;/p&gt;&lt;p&gt;SoundFont: %2&lt;/p&gt;&lt;p&gt;Libraries: Qt %3 (LGPL 3), FluidSynth (LGPL 2.1), RtMidi (MIT)&lt;/p&gt;</translation>
    </message>
    <message>
        <source>このプログラムについて</source>
        <translation>About Velmora</translation>
    </message>
</context>
<context>
    <name>AudioInputDialog</name>
    <message>
        <source>音声入力</source>
        <translation>Audio input</translation>
    </message>
    <message>
        <source>環境変数 VELMORA_AUDIO_IN=%1 が入力元を決めています。ここでの選択より優先されます。</source>
        <translation>The environment variable VELMORA_AUDIO_IN=%1 names the source; it takes precedence over the choice made here.</translation>
    </message>
    <message>
        <source> セント</source>
        <translation> cents</translation>
    </message>
    <message>
        <source>一覧を更新</source>
        <translation>Refresh list</translation>
    </message>
    <message>
        <source>音量:</source>
        <translation>Level:</translation>
    </message>
    <message>
        <source>基準ピッチ A4 =</source>
        <translation>Reference pitch A4 =</translation>
    </message>
    <message>
        <source>許容幅 ±</source>
        <translation>Tolerance ±</translation>
    </message>
    <message>
        <source>入力元:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>マイクを使いません</source>
        <translation>No microphone is used</translation>
    </message>
    <message>
        <source>既定の入力</source>
        <translation>Default input</translation>
    </message>
    <message>
        <source>システムの既定の録音元</source>
        <translation>The system&apos;s default recording source</translation>
    </message>
    <message>
        <source>%1（モニター）</source>
        <translation>%1 (monitor)</translation>
    </message>
    <message>
        <source>入力元を一覧できません (%1)</source>
        <translation>Cannot list the sources (%1)</translation>
    </message>
    <message>
        <source>音声入力が使えません (%1)。キーで続けられます</source>
        <translation>The audio input cannot be used (%1). The keys still play along</translation>
    </message>
    <message>
        <source>聞いています。合わせて弾くとき、キーと一緒にこの入力の音も聞き取ります</source>
        <translation>Listening. When playing along, this input is heard as well as the keys</translation>
    </message>
    <message>
        <source>音声入力はオフです</source>
        <translation>The audio input is off</translation>
    </message>
    <message>
        <source>%1（一覧にありません）</source>
        <translation>%1 (not listed now)</translation>
    </message>
</context>
<context>
    <name>AudioTools</name>
    <message>
        <source>音声入力…</source>
        <translation>Audio input…</translation>
    </message>
    <message>
        <source>遅れを測る…</source>
        <translation>Measure latency…</translation>
    </message>
    <message>
        <source>チューナー</source>
        <translation>Tuner</translation>
    </message>
</context>
<context>
    <name>BeatLight</name>
    <message>
        <source>拍</source>
        <translation>Beat</translation>
    </message>
</context>
<context>
    <name>EditActions</name>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>切り取り</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>ExportMenu</name>
    <message>
        <source>MIDIファイルに書き出す…</source>
        <translation>Export MIDI file…</translation>
    </message>
    <message>
        <source>MIDIファイル (*.mid *.midi)</source>
        <translation>MIDI files (*.mid *.midi)</translation>
    </message>
    <message>
        <source>WAVファイルに書き出す…</source>
        <translation>Export WAV file…</translation>
    </message>
    <message>
        <source>WAVファイル (*.wav)</source>
        <translation>WAV files (*.wav)</translation>
    </message>
    <message>
        <source>MIDIファイルを書き出せませんでした。</source>
        <translation>Could not export the MIDI file.</translation>
    </message>
    <message>
        <source>WAVファイルに書き出しています…</source>
        <translation>Exporting WAV file…</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>WAVファイルを書き出せませんでした。</source>
        <translation>Could not export the WAV file.</translation>
    </message>
</context>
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
    <name>ImportDialog</name>
    <message>
        <source>テンポ %1、音色「%2」 にします。</source>
        <translation>Sets the tempo to %1 and the instrument to “%2”.</translation>
    </message>
    <message>
        <source>テンポ %1 にします。</source>
        <translation>Sets the tempo to %1.</translation>
    </message>
    <message>
        <source>音色「%1」 にします。</source>
        <translation>Sets the instrument to “%1”.</translation>
    </message>
    <message>
        <source>テンポと音色はそのままです。</source>
        <translation>The tempo and instrument stay as they are.</translation>
    </message>
    <message>
        <source>和音などで省いた音（高い音を残す）: %1</source>
        <translation>Notes dropped from chords and overlaps (higher kept): %1</translation>
    </message>
    <message>
        <source>和音などで省いた音（低い音を残す）: %1</source>
        <translation>Notes dropped from chords and overlaps (lower kept): %1</translation>
    </message>
    <message>
        <source>次の音の始まりで切った音: %1</source>
        <translation>Notes cut at the start of the next note: %1</translation>
    </message>
    <message>
        <source>1ティックより短く省いた音: %1</source>
        <translation>Notes shorter than 1 tick, dropped: %1</translation>
    </message>
    <message>
        <source>音程0で省いた音: %1</source>
        <translation>Notes at pitch 0, dropped: %1</translation>
    </message>
    <message>
        <source>255ティックを超え、複数の行に分けた音（行ごとに弾き直し）: %1</source>
        <translation>Notes longer than 255 ticks, split over several lines (played again on each line): %1</translation>
    </message>
    <message>
        <source>グリッドに丸めた長さ: %1</source>
        <translation>Lengths rounded to the grid: %1</translation>
    </message>
    <message>
        <source>グリッドに合わせた最大のずれ: %1 ms</source>
        <translation>Largest shift onto the grid: %1 ms</translation>
    </message>
    <message>
        <source>テンポ %1 を %2 にしました</source>
        <translation>Tempo %1 changed to %2</translation>
    </message>
    <message>
        <source>最初より後のテンポ変更: %1</source>
        <translation>Tempo changes after the first: %1</translation>
    </message>
    <message>
        <source>読み込まない他のトラック・チャンネル: %1（音符 %2）</source>
        <translation>Other tracks and channels not imported: %1 (%2 notes)</translation>
    </message>
    <message>
        <source>%1行 %2桁: 「%3」を読み飛ばしました</source>
        <translation>Line %1, column %2: skipped “%3”</translation>
    </message>
    <message>
        <source>%1を読み込む</source>
        <translation>Import %1</translation>
    </message>
    <message>
        <source>重なる音は低い音を残す</source>
        <translation>Keep the lower of overlapping notes</translation>
    </message>
    <message>
        <source>置き換える</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>カーソル位置に挿入</source>
        <translation>Insert at cursor</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>読み込む行</source>
        <translation>Lines to import</translation>
    </message>
    <message>
        <source>トラック</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>チャンネル</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>音色</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>音符</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>音域</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>重なり</source>
        <translation>Overlaps</translation>
    </message>
    <message>
        <source>打楽器</source>
        <translation>Percussion</translation>
    </message>
    <message>
        <source>一般的なMML（o4c が 60、&gt; で1オクターブ上）</source>
        <translation>Common MML (o4c is 60, &gt; goes an octave up)</translation>
    </message>
    <message>
        <source>日本のテキスト音楽（o5c が 60、&lt; で1オクターブ上、@1 から）</source>
        <translation>Japanese text music (o5c is 60, &lt; goes an octave up, instruments from @1)</translation>
    </message>
    <message>
        <source>このファイルには音符がありません。</source>
        <translation>This file has no notes.</translation>
    </message>
    <message>
        <source>読み込むトラックとチャンネルを選んでください。</source>
        <translation>Choose the track and channel to import.</translation>
    </message>
    <message>
        <source>失われるものはありません。</source>
        <translation>Nothing is lost.</translation>
    </message>
    <message>
        <source>音符のあるただ一つのパート</source>
        <translation>the only part with notes</translation>
    </message>
    <message>
        <source>名前がメロディを示すパート</source>
        <translation>a part named as the melody</translation>
    </message>
    <message>
        <source>十分な音符があり、順次進行の多い単旋律のうち最も高いパート</source>
        <translation>the highest mostly stepwise single line with a real share of the notes</translation>
    </message>
    <message>
        <source>休符にせず前の音に含めた短い切れ目: %1</source>
        <translation>Short gaps given to the note before, not made rests: %1</translation>
    </message>
    <message>
        <source>テンポと音色も変える</source>
        <translation>Also change tempo and instrument</translation>
    </message>
    <message>
        <source>触れずにおくと、置き換えるときは変え、挿入するときは変えません。</source>
        <translation>Left alone: changed when replacing, kept when inserting.</translation>
    </message>
    <message>
        <source>試聴</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>全パートの最上声</source>
        <translation>Top voice of all parts</translation>
    </message>
    <message>
        <source>選んだ理由: %1</source>
        <translation>Why this one: %1</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>ドレミの音名（日本のテキスト音楽だけが読む）</source>
        <translation>ドレミ note names (only the Japanese text-music dialect reads them)</translation>
    </message>
    <message>
        <source>@ の音色番号（一般的なMMLは 0 から、日本のテキスト音楽は 1 から）</source>
        <translation>the @ instrument numbers (common MML counts from 0, Japanese text music from 1)</translation>
    </message>
    <message>
        <source>オクターブの番号（メロディが鍵盤の中ほどに来る読み方）</source>
        <translation>the octave numbers (the reading that puts the melody mid-keyboard)</translation>
    </message>
    <message>
        <source>読み飛ばす部分が少ない読み方</source>
        <translation>the reading that skips less</translation>
    </message>
    <message>
        <source>どちらでも同じに読めるので一般的なMML</source>
        <translation>both read it alike, so common MML</translation>
    </message>
    <message>
        <source>方言の決め手: %1</source>
        <translation>Dialect decided by: %1</translation>
    </message>
    <message>
        <source>読み込める上限（%1行、%2ティック）で打ち切りました</source>
        <translation>Cut at the most one import makes (%1 lines, %2 ticks)</translation>
    </message>
    <message>
        <source>%1行 %2桁: 繰り返しの入れ子が深すぎるため読み込めません（%3段まで）</source>
        <translation>Line %1, column %2: loops are nested too deep to import (at most %3 levels)</translation>
    </message>
    <message>
        <source>%1行 %2桁: 繰り返し「%3」は上限までしか展開せず、その後から読み続けました</source>
        <translation>Line %1, column %2: the repeat “%3” was expanded only up to the limit; reading went on after it</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>置き換えるときは「%1」の行を書きます。弱起:</source>
        <translation>Replacing writes the line “%1”. Pickup:</translation>
    </message>
    <message>
        <source> ティック</source>
        <translation> ticks</translation>
    </message>
    <message>
        <source>最初の小節線より前の長さ（12 が4分音符）。曲が音符で始まり最後の小節が短いとき、その短さから推し量ります。</source>
        <translation>The length before the first bar line (12 is a quarter note). Guessed from the last bar when the tune starts on a note and its last bar is short.</translation>
    </message>
    <message>
        <source>同じ楽器の1声ずつのパートが重なるので、全パートの最上声</source>
        <translation>one-voice parts of one instrument sound together: the top voice of all</translation>
    </message>
    <message>
        <source>楽譜の最初のパート（楽譜はメロディを一番上に書く）</source>
        <translation>the score’s first part (scores write the melody on top)</translation>
    </message>
    <message>
        <source>最初の曲（ほかの曲は一覧から選べます）</source>
        <translation>the first tune (choose another in the list)</translation>
    </message>
    <message>
        <source>読み込まない他のパート・声部: %1（音符 %2）</source>
        <translation>Other parts and voices not imported: %1 (%2 notes)</translation>
    </message>
    <message>
        <source>移調楽器のパート: 実音より %1 半音高く書かれているので、実音で読み込みます</source>
        <translation>A transposing part, written %1 semitones above its sound: imported at the sounding pitch</translation>
    </message>
    <message>
        <source>移調楽器のパート: 実音より %1 半音低く書かれているので、実音で読み込みます</source>
        <translation>A transposing part, written %1 semitones below its sound: imported at the sounding pitch</translation>
    </message>
    <message>
        <source>曲</source>
        <translation>Tune</translation>
    </message>
    <message>
        <source>パート</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>声部</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>読み込むパートを選んでください。</source>
        <translation>Choose the part to import.</translation>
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
    <name>KeyListWindow</name>
    <message>
        <source>ウィンドウ</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>メニューバーを開く</source>
        <translation>opens the menu bar</translation>
    </message>
    <message>
        <source>下線の文字</source>
        <translation>underlined letter</translation>
    </message>
    <message>
        <source>そのメニューを開く</source>
        <translation>opens that menu</translation>
    </message>
    <message>
        <source>楽譜データのメニューをカーソル位置に開く</source>
        <translation>opens the score&apos;s menu at the cursor</translation>
    </message>
    <message>
        <source>再生を止める</source>
        <translation>stops playing</translation>
    </message>
    <message>
        <source>楽譜データ・音色・テンポ・再生の間を移る</source>
        <translation>moves between the score, instrument, tempo and Play</translation>
    </message>
    <message>
        <source>テンポ</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>左, 右</source>
        <translation>Left, Right</translation>
    </message>
    <message>
        <source>1 ずつ変える</source>
        <translation>changes it by 1</translation>
    </message>
    <message>
        <source>10 ずつ変える</source>
        <translation>changes it by 10</translation>
    </message>
    <message>
        <source>60, 300 にする</source>
        <translation>sets 60, 300</translation>
    </message>
    <message>
        <source>ステップ入力</source>
        <translation>Step entry</translation>
    </message>
    <message>
        <source>ド から 次の ド まで（黒鍵は上の段）</source>
        <translation>C up to the next C (black keys on the row above)</translation>
    </message>
    <message>
        <source>オクターブを下げる, 上げる</source>
        <translation>octave down, up</translation>
    </message>
    <message>
        <source>全 2分 4分 8分 16分</source>
        <translation>whole, half, quarter, eighth, sixteenth</translation>
    </message>
    <message>
        <source>3連4分, 3連8分</source>
        <translation>quarter triplet, eighth triplet</translation>
    </message>
    <message>
        <source>付点を付ける, 外す</source>
        <translation>dots the length, or takes the dot away</translation>
    </message>
    <message>
        <source>休符</source>
        <translation>a rest</translation>
    </message>
    <message>
        <source>最後の行を長さ分のばす</source>
        <translation>lengthens the last line by the length</translation>
    </message>
    <message>
        <source>最後に入れた行を消す</source>
        <translation>removes the last line entered</translation>
    </message>
    <message>
        <source>カーソルを1行上, 下へ</source>
        <translation>the cursor a line up, down</translation>
    </message>
    <message>
        <source>ステップ入力を終える</source>
        <translation>leaves step entry</translation>
    </message>
    <message>
        <source>ピアノロール</source>
        <translation>Piano roll</translation>
    </message>
    <message>
        <source>Ctrl+ホイール</source>
        <translation>Ctrl+wheel</translation>
    </message>
    <message>
        <source>縦に拡大・縮小</source>
        <translation>zooms pitch in and out</translation>
    </message>
    <message>
        <source>Ctrl+Shift+ホイール</source>
        <translation>Ctrl+Shift+wheel</translation>
    </message>
    <message>
        <source>横に拡大・縮小</source>
        <translation>zooms time in and out</translation>
    </message>
    <message>
        <source>キーボード操作</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Does</translation>
    </message>
</context>
<context>
    <name>LadderDialog</name>
    <message>
        <source>ループする合わせて弾くで、1回ごとに速さを変える</source>
        <translation>In a looped play-along, change the speed after each pass</translation>
    </message>
    <message>
        <source>届かなかった回のあとは 1 段遅くする</source>
        <translation>Step down after a pass that falls short</translation>
    </message>
    <message>
        <source>段階的に速く</source>
        <translation>Tempo ladder</translation>
    </message>
    <message>
        <source>すべての音が正しい</source>
        <translation>Every note right</translation>
    </message>
    <message>
        <source>すべての音が正しく時間どおり</source>
        <translation>Every note right and on time</translation>
    </message>
    <message>
        <source>正しい音の割合が次以上</source>
        <translation>At least this share of notes right</translation>
    </message>
    <message>
        <source>始めの速さ:</source>
        <translation>Start at:</translation>
    </message>
    <message>
        <source>上げ幅:</source>
        <translation>Step:</translation>
    </message>
    <message>
        <source>目標:</source>
        <translation>Goal:</translation>
    </message>
    <message>
        <source>上げる条件:</source>
        <translation>Step up when:</translation>
    </message>
    <message>
        <source>割合:</source>
        <translation>Share:</translation>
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
    <name>LatencyDialog</name>
    <message>
        <source>測る</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>遅れを測る</source>
        <translation>Measure latency</translation>
    </message>
    <message>
        <source>クリックを%1回鳴らし、音声入力で聞き取って、音が届くまでの遅れを測ります。スピーカーの音がマイクに届くようにしてください。</source>
        <translation>Plays %1 clicks and listens for them through the audio input to measure how late the sound arrives. Make sure the microphone can hear the speakers.</translation>
    </message>
    <message>
        <source>遅れ:</source>
        <translation>Latency:</translation>
    </message>
    <message>
        <source>音声入力がありません。入力 → 音声入力… で入力元を選んでください</source>
        <translation>No audio input. Choose a source in Input → Audio input…</translation>
    </message>
    <message>
        <source>測っています…</source>
        <translation>Measuring…</translation>
    </message>
    <message>
        <source>クリックが聞こえませんでした。音量とマイクの位置を確かめて、もう一度測ってください</source>
        <translation>The clicks were not heard. Check the volume and the microphone&apos;s position, and measure again</translation>
    </message>
    <message>
        <source>クリックは %1 ms 遅れて聞こえました</source>
        <translation>The clicks were heard %1 ms late</translation>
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
    <message>
        <source>テンポ 96</source>
        <translation>tempo 96</translation>
    </message>
    <message>
        <source>音色 73</source>
        <translation>instrument 73</translation>
    </message>
    <message>
        <source>拍子 3/4 弱起 12</source>
        <translation>time 3/4 pickup 12</translation>
    </message>
    <message>
        <source>テンポは %1〜%2</source>
        <translation>the tempo takes %1 to %2</translation>
    </message>
    <message>
        <source>音色は 0〜127</source>
        <translation>the instrument takes 0 to 127</translation>
    </message>
    <message>
        <source>拍子の上の数は 1〜32、下の数は 1, 2, 4, 8, 16、弱起は1小節より短い長さ</source>
        <translation>a time signature takes 1 to 32 over 1, 2, 4, 8 or 16, and a pickup shorter than a bar</translation>
    </message>
    <message>
        <source>設定の書き方が違うため使われません。%1 と書きます</source>
        <translation>A setting not written as one: not used. Write %1</translation>
    </message>
    <message>
        <source>設定の値「%1」は範囲外のため使われません (%2)</source>
        <translation>The setting’s value “%1” is out of range: not used (%2)</translation>
    </message>
    <message>
        <source>設定の値「%1」が読めないため使われません。%2 のように書きます</source>
        <translation>The setting’s value “%1” does not read: not used. Write it as %2</translation>
    </message>
    <message>
        <source>同じ設定が前の行にあるため、この行は使われません</source>
        <translation>An earlier line sets the same: this line is not used</translation>
    </message>
    <message>
        <source>音名「%1」は音程として読めないため休符になります。%1 は音程 0 で、0 は休符のため鳴らす書き方はありません</source>
        <translation>The note name “%1” is not read as a pitch, so this is a rest. %1 is pitch 0, a rest: no way of writing it sounds</translation>
    </message>
    <message>
        <source>音名「%1」で始まる行は読み飛ばされ、何も鳴りません。%1 は音程 0 で、0 は休符のため鳴らす書き方はありません</source>
        <translation>A line starting with the note name “%1” is skipped: nothing plays. %1 is pitch 0, a rest: no way of writing it sounds</translation>
    </message>
    <message>
        <source>移調 +14 または 移調 テナーサックス</source>
        <translation>transpose +14 or transpose tenor sax</translation>
    </message>
    <message>
        <source>移調は %1〜+%2 半音</source>
        <translation>transpose takes %1 to +%2 semitones</translation>
    </message>
</context>
<context>
    <name>Microphone</name>
    <message>
        <source>%1 %2セント</source>
        <translation>%1 %2 cents</translation>
    </message>
    <message>
        <source>音声入力が使えません (%1)。キーで続けられます</source>
        <translation>The audio input cannot be used (%1). The keys still play along</translation>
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
        <translation>ファ#5 quarter triplet</translation>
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
    <message>
        <source>記譜 %1</source>
        <translation>written %1</translation>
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
    <name>PassSummary</name>
    <message>
        <source>%1音中 %2音 時間どおり</source>
        <translation>%2 of %1 notes on time</translation>
    </message>
    <message>
        <source>（平均 %1 ms）</source>
        <translation> (mean %1 ms)</translation>
    </message>
    <message>
        <source>、余分な鍵 %1</source>
        <translation>, %1 extra keys</translation>
    </message>
    <message>
        <source>%1音中 %2音が一度で正解</source>
        <translation>%2 of %1 notes right first time</translation>
    </message>
    <message>
        <source>、間違い %1回</source>
        <translation>, %1 wrong keys</translation>
    </message>
    <message>
        <source>%1回目: %2 ・ 最高 %3/%4</source>
        <translation>Pass %1: %2 · best %3/%4</translation>
    </message>
    <message>
        <source>%1回目（途中で停止）: %2 ・ 最高 %3/%4</source>
        <translation>Pass %1 (stopped): %2 · best %3/%4</translation>
    </message>
</context>
<context>
    <name>PassTableModel</name>
    <message>
        <source>テンポどおり</source>
        <translation>Keep the tempo</translation>
    </message>
    <message>
        <source>合わせて弾く</source>
        <translation>Play along</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>%1（途中で停止）</source>
        <translation>%1 (stopped)</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>マイク</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>小節</source>
        <translation>Bars</translation>
    </message>
    <message>
        <source>弾き方</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>速さ</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>入力</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>正解</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>早い</source>
        <translation>Early</translation>
    </message>
    <message>
        <source>遅い</source>
        <translation>Late</translation>
    </message>
    <message>
        <source>弾かなかった</source>
        <translation>Not played</translation>
    </message>
    <message>
        <source>余分な鍵</source>
        <translation>Extra keys</translation>
    </message>
    <message>
        <source>正確さ</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>平均のずれ (ms)</source>
        <translation>Mean offset (ms)</translation>
    </message>
    <message>
        <source>平均のセント</source>
        <translation>Mean cents</translation>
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
    <message>
        <source>ピアノロールを縦に拡大</source>
        <translation>Zoom piano roll pitch in</translation>
    </message>
    <message>
        <source>ピアノロールを縦に縮小</source>
        <translation>Zoom piano roll pitch out</translation>
    </message>
    <message>
        <source>ピアノロールを横に拡大</source>
        <translation>Zoom piano roll time in</translation>
    </message>
    <message>
        <source>ピアノロールを横に縮小</source>
        <translation>Zoom piano roll time out</translation>
    </message>
    <message>
        <source>ピアノロールの音域を楽譜に合わせる</source>
        <translation>Fit piano roll to the score&apos;s pitches</translation>
    </message>
</context>
<context>
    <name>PlayAlongView</name>
    <message>
        <source>テンポどおり: ちょうど %1、早い %2、遅い %3、弾かなかった %4、余分な鍵 %5</source>
        <translation>In time: %1 on time, %2 early, %3 late, %4 not played, %5 extra keys</translation>
    </message>
    <message>
        <source>合わせて弾く: %1/%2音、間違い %3回</source>
        <translation>Play along: %1/%2 notes, %3 wrong keys</translation>
    </message>
    <message>
        <source>テンポどおり: 演奏中</source>
        <translation>In time: playing</translation>
    </message>
    <message>
        <source>%1音中 %2音が一度で正解、間違い %3回、%4秒</source>
        <translation>%2 of %1 notes right first time, %3 wrong keys, %4 s</translation>
    </message>
    <message>
        <source>合わせて弾く（途中で停止）: %1</source>
        <translation>Play along (stopped): %1</translation>
    </message>
    <message>
        <source>合わせて弾く: %1</source>
        <translation>Play along: %1</translation>
    </message>
    <message>
        <source>%1、%2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>平均 %1セント、±10セント以内 %2/%3音</source>
        <translation>mean %1 cents, %2/%3 notes within ±10 cents</translation>
    </message>
</context>
<context>
    <name>PlayKeys</name>
    <message>
        <source>再生/停止</source>
        <translation>Play/Stop</translation>
    </message>
    <message>
        <source>カーソル位置から再生</source>
        <translation>Play from cursor</translation>
    </message>
    <message>
        <source>選択範囲をループ</source>
        <translation>Loop selection</translation>
    </message>
</context>
<context>
    <name>PracticeChart</name>
    <message>
        <source>正確さ</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>速さ</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>小節 %1</source>
        <translation>Bar %1</translation>
    </message>
    <message>
        <source>小節 %1–%2</source>
        <translation>Bars %1–%2</translation>
    </message>
</context>
<context>
    <name>PracticeLogKeeper</name>
    <message>
        <source>練習の記録</source>
        <translation>Practice log</translation>
    </message>
    <message>
        <source>練習の記録を書けませんでした: %1</source>
        <translation>The practice log could not be written: %1</translation>
    </message>
</context>
<context>
    <name>PracticeLogWindow</name>
    <message>
        <source>小節 %1（%2回）</source>
        <translation>bar %1 (%2×)</translation>
    </message>
    <message>
        <source>よく外した小節: %1</source>
        <translation>Bars missed most: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>練習の記録</source>
        <translation>Practice log</translation>
    </message>
    <message>
        <source>練習の記録 — %1</source>
        <translation>Practice log — %1</translation>
    </message>
    <message>
        <source>まだ記録がありません</source>
        <translation>No practice logged yet</translation>
    </message>
    <message>
        <source>CSVに書き出す…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>CSVに書き出す</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>CSVファイル (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>CSVファイルを書き出せませんでした。</source>
        <translation>The CSV file could not be written.</translation>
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
    <message>
        <source>判定の幅</source>
        <translation>On-time window</translation>
    </message>
    <message>
        <source>ちょうどとみなすずれ (± ミリ秒):</source>
        <translation>Counts as on time within (± ms):</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>遅く</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>速く</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>合わせて弾く</source>
        <translation>Play along</translation>
    </message>
    <message>
        <source>テンポどおり</source>
        <translation>Keep the tempo</translation>
    </message>
    <message>
        <source>メロディを小さく鳴らす</source>
        <translation>Play the melody softly</translation>
    </message>
    <message>
        <source>判定の幅…</source>
        <translation>On-time window…</translation>
    </message>
    <message>
        <source>ループ…</source>
        <translation>Loop bars…</translation>
    </message>
    <message>
        <source>段階的に速く…</source>
        <translation>Tempo ladder…</translation>
    </message>
</context>
<context>
    <name>PracticeRun</name>
    <message>
        <source>ループ</source>
        <translation>Loop bars</translation>
    </message>
    <message>
        <source>ループする小節 (例: 5-8):</source>
        <translation>Bars to loop (e.g. 5-8):</translation>
    </message>
    <message>
        <source>「%1」は小節の番号として読めません。例: 5-8、または 5</source>
        <translation>“%1” does not read as bar numbers. For example: 5-8, or 5</translation>
    </message>
    <message>
        <source>%1〜%2小節には音符がありません。</source>
        <translation>Bars %1 to %2 have no notes.</translation>
    </message>
    <message>
        <source>段階的に速く: 目標 %1 %</source>
        <translation>Tempo ladder: goal %1 %</translation>
    </message>
    <message>
        <source>目標 %1 % に到達</source>
        <translation>Goal of %1 % reached</translation>
    </message>
</context>
<context>
    <name>PracticeView</name>
    <message>
        <source>練習向けの配置（画面が小さいため使っています）</source>
        <translation>Practice layout (in use: screen too small)</translation>
    </message>
    <message>
        <source>練習向けの配置</source>
        <translation>Practice layout</translation>
    </message>
</context>
<context>
    <name>RangeWarnings</name>
    <message>
        <source>記譜 %1</source>
        <translation>written %1</translation>
    </message>
    <message>
        <source>%1では低すぎます (%2 より下)</source>
        <translation>Too low for %1 (below %2)</translation>
    </message>
    <message>
        <source>%1では高すぎます (%2 より上)</source>
        <translation>Too high for %1 (above %2)</translation>
    </message>
    <message>
        <source>%1では出せない音です (%2 より下)</source>
        <translation>Beyond the range of %1 (below %2)</translation>
    </message>
    <message>
        <source>%1では出せない音です (%2 より上)</source>
        <translation>Beyond the range of %1 (above %2)</translation>
    </message>
</context>
<context>
    <name>RecoveryDialog</name>
    <message>
        <source>正常に終了しなかった前回の実行の楽譜が見つかりました。復元しますか？</source>
        <translation>A score from an earlier run that did not end normally was found. Restore it?</translation>
    </message>
    <message>
        <source>正常に終了しなかった前回の実行の「%1」の楽譜が見つかりました。復元しますか？</source>
        <translation>A score of “%1” from an earlier run that did not end normally was found. Restore it?</translation>
    </message>
    <message>
        <source>復元すると、その楽譜が今の楽譜に代わって表示されます。破棄すると、見つかった楽譜は削除されます。</source>
        <translation>Restoring shows that score in place of the current one. Discarding deletes the score found.</translation>
    </message>
    <message>
        <source>復元する(&amp;R)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>破棄する(&amp;D)</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>再試行(&amp;R)</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>原因を取り除いてから再試行するか、保存せずに終了してください。終了すると今回の楽譜は次回の起動時に復元でき、以前のファイルはそのまま残ります。</source>
        <translation>Remove the cause and retry, or quit without saving. If you quit, this score can be restored at the next start, and the earlier file stays as it was.</translation>
    </message>
    <message>
        <source>復元用のファイルにも書き込めませんでした。保存せずに終了すると、最後に保存できた時より後の変更は失われます。原因を取り除いてから再試行してください。</source>
        <translation>The recovery file could not be written either. If you quit without saving, the changes made since the last successful save will be lost. Remove the cause and retry.</translation>
    </message>
    <message>
        <source>保存せずに終了(&amp;Q)</source>
        <translation>&amp;Quit without saving</translation>
    </message>
    <message>
        <source>正常に終了しなかった前回の実行の「無題の楽譜」が見つかりました。復元しますか？</source>
        <translation>An untitled score from an earlier run that did not end normally was found. Restore it?</translation>
    </message>
</context>
<context>
    <name>ReferenceFit</name>
    <message>
        <source>参考の表（ウィンドウが狭いため隠れています）</source>
        <translation>Reference tables (hidden: window too narrow)</translation>
    </message>
    <message>
        <source>参考の表</source>
        <translation>Reference tables</translation>
    </message>
</context>
<context>
    <name>RunStatus</name>
    <message>
        <source>速度 %1 %</source>
        <translation>Speed %1 %</translation>
    </message>
</context>
<context>
    <name>SampleScore</name>
    <message>
        <source>サンプルのﾃﾞｰﾀです。</source>
        <translation>Sample data.</translation>
    </message>
    <message>
        <source>音程と長さのデータをカンマ区切りで入れていきます。</source>
        <translation>Each line holds a pitch and a length, separated by a comma.</translation>
    </message>
</context>
<context>
    <name>ScoreDocument</name>
    <message>
        <source>開く…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>上書き保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>名前を付けて保存…</source>
        <translation>Save as…</translation>
    </message>
    <message>
        <source>楽譜 (*.txt)</source>
        <translation>Scores (*.txt)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>楽譜を開けませんでした。</source>
        <translation>Could not open the score.</translation>
    </message>
    <message>
        <source>「%1」はフォルダーです。</source>
        <translation>“%1” is a folder.</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>「%1」への変更を保存しますか？</source>
        <translation>Save changes to “%1”?</translation>
    </message>
    <message>
        <source>保存しないと、最後に保存した時より後の変更は失われます。</source>
        <translation>If you don&apos;t save, the changes made since the last save will be lost.</translation>
    </message>
    <message>
        <source>保存する(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>保存しない(&amp;N)</source>
        <translation>Do&amp;n&apos;t save</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>復元する楽譜のファイルを開けませんでした。</source>
        <translation>Could not open the file of the score to restore.</translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>「%1」が見つかりません。</source>
        <translation>“%1” was not found.</translation>
    </message>
    <message>
        <source>最近使ったファイルから外しました。</source>
        <translation>It has been removed from the recent files.</translation>
    </message>
    <message>
        <source>楽譜を保存できませんでした。</source>
        <translation>Could not save the score.</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>New</translation>
    </message>
    <message>
        <source>作業用の楽譜を開く</source>
        <translation>Open working score</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>「%1」の名前は UTF-8 になっていないため、読み書きできません。名前を変えてから開いてください。</source>
        <translation>The name “%1” is not valid UTF-8, so the file can be neither read nor saved. Rename it, then open it.</translation>
    </message>
    <message>
        <source>ファイルが他のプログラムで変更されています</source>
        <translation>The file has been changed by another program</translation>
    </message>
    <message>
        <source>「%1」は、読み込んだ後に他のプログラムで書き換えられました。読み込み直すとこの画面での変更が、上書きすると他のプログラムでの変更が失われます。</source>
        <translation>“%1” was rewritten by another program after it was read. Reloading loses the changes made here; overwriting loses the other program’s.</translation>
    </message>
    <message>
        <source>読み込み直す(&amp;R)</source>
        <translation>&amp;Reload</translation>
    </message>
    <message>
        <source>上書きする(&amp;O)</source>
        <translation>&amp;Overwrite</translation>
    </message>
    <message>
        <source>「%1」を読み込み直せませんでした。</source>
        <translation>Could not reload “%1”.</translation>
    </message>
    <message>
        <source>「%1」は削除されたか、名前が変わりました。保存すると作り直します。</source>
        <translation>“%1” was deleted or renamed. Saving creates it again.</translation>
    </message>
    <message>
        <source>「%1」が他のプログラムで変更されました。保存する時に、どちらを残すか尋ねます。</source>
        <translation>“%1” was changed by another program. Saving will ask which to keep.</translation>
    </message>
    <message>
        <source>「%1」が他のプログラムで変更されたので、読み込み直しました。</source>
        <translation>“%1” was changed by another program and has been reloaded.</translation>
    </message>
    <message>
        <source>楽譜</source>
        <translation>Scores</translation>
    </message>
    <message>
        <source>MIDIファイル</source>
        <translation>MIDI files</translation>
    </message>
    <message>
        <source>読めるファイルすべて (%1)</source>
        <translation>All readable files (%1)</translation>
    </message>
</context>
<context>
    <name>ScoreImporter</name>
    <message>
        <source>MIDIファイルを読み込む…</source>
        <translation>Import MIDI file…</translation>
    </message>
    <message>
        <source>MIDIファイルを読み込む</source>
        <translation>Import MIDI file</translation>
    </message>
    <message>
        <source>MIDIファイル (*.mid *.midi)</source>
        <translation>MIDI files (*.mid *.midi)</translation>
    </message>
    <message>
        <source>MMLを読み込む…</source>
        <translation>Import MML…</translation>
    </message>
    <message>
        <source>MMLを読み込む</source>
        <translation>Import MML</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>貼り付けるテキストはMMLのようです。楽譜の行として読み込みますか？</source>
        <translation>The text to paste looks like MML. Import it as score lines?</translation>
    </message>
    <message>
        <source>MMLとして読み込む</source>
        <translation>Import as MML</translation>
    </message>
    <message>
        <source>そのまま貼り付ける</source>
        <translation>Paste as text</translation>
    </message>
    <message>
        <source>%1 を読み込めませんでした。</source>
        <translation>Could not import %1.</translation>
    </message>
    <message>
        <source>MusicXML・ABCを読み込む</source>
        <translation>Import MusicXML or ABC</translation>
    </message>
    <message>
        <source>MusicXML・ABC (*.musicxml *.mxl *.xml *.abc)</source>
        <translation>MusicXML and ABC (*.musicxml *.mxl *.xml *.abc)</translation>
    </message>
    <message>
        <source>MusicXML・ABCを読み込む…</source>
        <translation>Import MusicXML or ABC…</translation>
    </message>
</context>
<context>
    <name>ScoreSettingsLink</name>
    <message>
        <source>テンポと音色を楽譜に書く</source>
        <translation>Write tempo and instrument into the score</translation>
    </message>
    <message>
        <source>%1行目のテンポ</source>
        <translation>The tempo of line %1</translation>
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
    <message>
        <source>この記譜音は鳴らせません</source>
        <translation>This written note cannot sound</translation>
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
<context>
    <name>Transposition</name>
    <message>
        <source>同度</source>
        <translation>a unison</translation>
    </message>
    <message>
        <source>短2度</source>
        <translation>a minor second</translation>
    </message>
    <message>
        <source>長2度</source>
        <translation>a major second</translation>
    </message>
    <message>
        <source>短3度</source>
        <translation>a minor third</translation>
    </message>
    <message>
        <source>長3度</source>
        <translation>a major third</translation>
    </message>
    <message>
        <source>完全4度</source>
        <translation>a perfect fourth</translation>
    </message>
    <message>
        <source>増4度</source>
        <translation>an augmented fourth</translation>
    </message>
    <message>
        <source>完全5度</source>
        <translation>a perfect fifth</translation>
    </message>
    <message>
        <source>短6度</source>
        <translation>a minor sixth</translation>
    </message>
    <message>
        <source>長6度</source>
        <translation>a major sixth</translation>
    </message>
    <message>
        <source>短7度</source>
        <translation>a minor seventh</translation>
    </message>
    <message>
        <source>長7度</source>
        <translation>a major seventh</translation>
    </message>
    <message>
        <source>1オクターブ</source>
        <translation>an octave</translation>
    </message>
    <message>
        <source>短9度</source>
        <translation>a minor ninth</translation>
    </message>
    <message>
        <source>長9度</source>
        <translation>a major ninth</translation>
    </message>
    <message>
        <source>短10度</source>
        <translation>a minor tenth</translation>
    </message>
    <message>
        <source>長10度</source>
        <translation>a major tenth</translation>
    </message>
    <message>
        <source>完全11度</source>
        <translation>a perfect eleventh</translation>
    </message>
    <message>
        <source>増11度</source>
        <translation>an augmented eleventh</translation>
    </message>
    <message>
        <source>完全12度</source>
        <translation>a perfect twelfth</translation>
    </message>
    <message>
        <source>短13度</source>
        <translation>a minor thirteenth</translation>
    </message>
    <message>
        <source>長13度</source>
        <translation>a major thirteenth</translation>
    </message>
    <message>
        <source>短14度</source>
        <translation>a minor fourteenth</translation>
    </message>
    <message>
        <source>長14度</source>
        <translation>a major fourteenth</translation>
    </message>
    <message>
        <source>2オクターブ</source>
        <translation>two octaves</translation>
    </message>
</context>
<context>
    <name>TunerWindow</name>
    <message>
        <source>チューナー</source>
        <translation>Tuner</translation>
    </message>
    <message>
        <source>音声入力がありません</source>
        <translation>No audio input</translation>
    </message>
    <message>
        <source>%1セント</source>
        <translation>%1 cents</translation>
    </message>
</context>
<context>
    <name>WindowMenus</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>読み込み</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>書き出し</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>再生(&amp;P)</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>音名の列</source>
        <translation>Note name column</translation>
    </message>
    <message>
        <source>入力(&amp;I)</source>
        <translation>&amp;Input</translation>
    </message>
    <message>
        <source>MIDI入力</source>
        <translation>MIDI input</translation>
    </message>
    <message>
        <source>言語(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>キーボード操作</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>このプログラムについて</source>
        <translation>About Velmora</translation>
    </message>
</context>
<context>
    <name>WrittenPitch</name>
    <message>
        <source>記譜音</source>
        <translation>Written Pitch</translation>
    </message>
    <message>
        <source>実音</source>
        <translation>Concert Pitch</translation>
    </message>
    <message>
        <source>%1は実音より%2高く書かれます。記譜音で表示しますか？</source>
        <translation>%1 is written %2 above concert pitch. Show written pitch?</translation>
    </message>
    <message>
        <source>%1は実音より%2低く書かれます。記譜音で表示しますか？</source>
        <translation>%1 is written %2 below concert pitch. Show written pitch?</translation>
    </message>
    <message>
        <source>「%1」を書く</source>
        <translation>Write “%1”</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>ヴェルモラ</source>
        <translation>Velmora</translation>
    </message>
</context>
</TS>
