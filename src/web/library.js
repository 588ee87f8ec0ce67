// The functions the C++ front imports (declared in src/web/page.h). They only hand over to the
// page's front (front.js); those that wait return through Asyncify once the page answers.
mergeInto(LibraryManager.library, {
  duo_web_present: function (rgba, imageWidth, imageHeight, top, x, y, width, height) {
    DuoFront.present(HEAPU8, rgba, imageWidth, imageHeight, top, x, y, width, height);
  },
  duo_web_clear_picture: function () {
    DuoPicture.clear();
  },
  duo_web_canvas_width: function () {
    return DuoPicture.backing().width;
  },
  duo_web_canvas_height: function () {
    return DuoPicture.backing().height;
  },
  duo_web_screen_row: function (row, text, length) {
    DuoFront.screenRow(row, UTF8ToString(text, length));
  },
  duo_web_screen_shown: function (cursorVisible, cursorRow, cursorColumn, cursorRgb) {
    DuoFront.screenShown({ visible: cursorVisible !== 0, row: cursorRow, column: cursorColumn,
      rgb: cursorRgb });
  },
  duo_web_bell: function () {
    DuoFront.bell();
  },
  duo_web_say: function (text, length) {
    DuoLiveRegion.say(UTF8ToString(text, length));
  },
  duo_web_narrator_ready: function () {
    DuoLiveRegion.narratorReady(function () {
      Module['_duo_web_read_table']();
    });
  },
  duo_web_title: function (text, length) {
    DuoFront.setTitle(UTF8ToString(text, length));
  },
  duo_web_next_key: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      DuoFront.nextKey(wakeUp);
    });
  },
  duo_web_drop_keys: function () {
    DuoFront.dropKeys();
  },
  duo_web_line_limit: function (characters) {
    DuoFront.lineLimit = characters;
  },
  duo_web_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      setTimeout(wakeUp, ms);
    });
  },
  duo_web_time_of_day: function () {
    var now = new Date();
    var seconds = (now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds();
    return seconds * 100 + Math.floor(now.getMilliseconds() / 10);
  },
  duo_web_audio_start: function (speaker, rate, blockFrames) {
    DuoFront.startAudio(function (frames) {
      var at = Module['_duo_web_render_audio'](speaker, frames);
      return HEAP16.subarray(at >> 1, (at >> 1) + frames);
    }, rate, blockFrames);
  },
  duo_web_audio_stop: function () {
    DuoFront.stopAudio();
  },
  duo_web_audio_resume: function () {
    DuoFront.resumeAudio();
  },
  duo_web_audio_pause: function () {
    DuoFront.pauseAudio();
  },
  duo_web_audio_wait: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      DuoFront.waitForAudio(wakeUp);
    });
  },
  duo_web_audio_wake: function () {
    DuoFront.wakeAudio();
  },
  duo_web_audio_heard: function () {
    var sink = DuoFront.sink;
    return sink !== null && sink.running() ? 1 : 0;
  },
  duo_web_argument_count: function () {
    return DuoFront.arguments().length;
  },
  duo_web_argument_length: function (index) {
    return lengthBytesUTF8(DuoFront.arguments()[index]);
  },
  duo_web_argument: function (index, out, length) {
    stringToUTF8(DuoFront.arguments()[index], out, length + 1);
  },
  duo_web_message: function (text, length) {
    DuoFront.message(UTF8ToString(text, length));
  },
  duo_web_record_append: function (line, length) {
    DuoRecord.gameEnded(UTF8ToString(line, length));
  },
  duo_web_record_unfinished: function (line, length) {
    DuoRecord.gameDealt(UTF8ToString(line, length));
  },
  duo_web_record_length: function () {
    return DuoRecord.readStored() ? lengthBytesUTF8(DuoRecord.read) : -1;
  },
  duo_web_record_copy: function (out, length) {
    stringToUTF8(DuoRecord.read, out, length + 1);
  },
  duo_web_record_chart: function (chart, chartLength, words, wordsLength) {
    DuoRunEnd.chart = { text: UTF8ToString(chart, chartLength),
      words: UTF8ToString(words, wordsLength) };
  },
  duo_web_day_share: function (line, length) {
    DuoRunEnd.share = UTF8ToString(line, length);
  },
  duo_web_record_statistics: function (text, length, skipped, skippedLength) {
    DuoRecord.statistics = { text: UTF8ToString(text, length),
      skipped: UTF8ToString(skipped, skippedLength) };
  },
  duo_web_utc_seconds: function () {
    return Date.now() / 1000;
  },
  duo_web_program_ended: function (status, lines, length) {
    var text = UTF8ToString(lines, length);
    DuoFront.programEnded(status, text ? text.split('\n') : []);
  },
});
