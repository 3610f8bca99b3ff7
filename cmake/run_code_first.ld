/* The code that playing a script runs, placed together at the start of
   jtq's text, so that a run maps a few pages of the program rather than
   pages all over it: the kernel maps the text in blocks of 64 KiB around
   each page first executed, and the run's functions would otherwise be
   spread among those of the check and the language server.

   An addition to the linker's own script (INSERT), for ELF targets; the
   top-level CMakeLists.txt gives it to the link of jtq when the linker takes
   it, and the test run_code_layout holds it to the build: each object named
   here must be a member of its library, and the run's entry points must lie
   in .text.run.

   What it holds: the C runtime's start, every static initializer, main,
   and of the rooms the files the run executes: the entry and its command
   line, the errors, the console, the text source and word reader, the
   mode, the script and its load, and playback. Their cold parts stay in
   .text with everyone else's. The template code of std::string that the
   run calls is taken along too, wherever its kept copy came from.

   Only the order of the text changes: no code is added or left out. */
SECTIONS
{
  .text.run :
  {
    *crt1.o(.text .text.*)
    *crti.o(.text .text.*)
    *crtbegin*.o(.text .text.*)
    *(.text.startup .text.startup.*)
    *jtq.dir/app/main.cpp.o(.text .text._*)
    *(.text._ZNSt7__cxx1112basic_string*)
    *libjtq_app.a:command_line.cpp.o(.text .text._*)
    *libjtq_app.a:entry.cpp.o(.text .text._*)
    *libjtq_core.a:constants.cpp.o(.text .text._*)
    *libjtq_core.a:report_line.cpp.o(.text .text._*)
    *libjtq_core.a:exception.cpp.o(.text .text._*)
    *libjtq_core.a:error_table.cpp.o(.text .text._*)
    *libjtq_core.a:console.cpp.o(.text .text._*)
    *libjtq_core.a:console_posix.cpp.o(.text .text._*)
    *libjtq_core.a:standard_input.cpp.o(.text .text._*)
    *libjtq_core.a:standard_streams.cpp.o(.text .text._*)
    *libjtq_core.a:standard_descriptors_posix.cpp.o(.text .text._*)
    *libjtq_core.a:text_source.cpp.o(.text .text._*)
    *libjtq_core.a:regular_file.cpp.o(.text .text._*)
    *libjtq_core.a:word_stream.cpp.o(.text .text._*)
    *libjtq_core.a:word_scan.cpp.o(.text .text._*)
    *libjtq_core.a:byte_order_mark.cpp.o(.text .text._*)
    *libjtq_core.a:mode.cpp.o(.text .text._*)
    *libjtq_core.a:mode_definitions.cpp.o(.text .text._*)
    *libjtq_core.a:word_view.cpp.o(.text .text._*)
    *libjtq_core.a:grouping.cpp.o(.text .text._*)
    *libjtq_core.a:grouping_place.cpp.o(.text .text._*)
    *libjtq_core.a:script.cpp.o(.text .text._*)
    *libjtq_core.a:script_header.cpp.o(.text .text._*)
    *libjtq_core.a:grouping_builder.cpp.o(.text .text._*)
    *libjtq_core.a:item_query.cpp.o(.text .text._*)
    *libjtq_core.a:load_pipeline.cpp.o(.text .text._*)
    *libjtq_core.a:schedule_time.cpp.o(.text .text._*)
    *libjtq_core.a:schedule_items.cpp.o(.text .text._*)
    *libjtq_core.a:playback_clock.cpp.o(.text .text._*)
    *libjtq_core.a:playback.cpp.o(.text .text._*)
  }
}
INSERT BEFORE .text;
