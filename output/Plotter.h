#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <wx/string.h>

#include "output/DevicePort.h"
#include "output/OutputExport.h"
#include "output/PlotterConfig.h"

class CDeviceLink;

// The command texts of one plotter language: what starts and ends a job,
// the move and line commands and the pen select. A move or line text that
// holds "%d" gets x and y in place of its first two; any other is followed
// by "x,y" and the language's terminator (";" in HP-GL, a blank in DM/PL),
// as is the pen select by the pen. Texts are bytes as the device takes them.
struct OUTPUT_API PLOTCOMMANDS
{
    std::string begin;
    std::string end;
    std::string moveTo;
    std::string lineTo;
    std::string select;
    char terminator = ';';

    // The set of the language from a text of CPlotter::MakeCommand. A text
    // that is empty or "?@#$()" (what the programs get when the server does
    // not answer), or a set that is not one, gives the language's own
    // command: HP-GL "IN;", "PU;SP0;", "PU", "PD", "SP"; DM/PL ";:H A ",
    // "U0,0 @", "U", "D", "P".
    static PLOTCOMMANDS Of(const wxString& set, int language);
    // The language's own commands.
    static PLOTCOMMANDS Default(int language);
};

// Writes the command stream of a plotter or cutter: to a file (spool files
// and plot files) or to a device. The configuration chooses the language
// (and with it the HP-GL or DM/PL command set given to Open) and, when
// asked, calibrates coordinates by its x and y factors. Coordinates are
// device units. Output is buffered; a write that fails makes every later
// call and Close return false.
class OUTPUT_API CPlotter
{
public:
    CPlotter();
    ~CPlotter();
    CPlotter(const CPlotter&) = delete;
    CPlotter& operator=(const CPlotter&) = delete;

    // One text holding the five commands of a language, for Open.
    static wxString MakeCommand(const wxString& begin, const wxString& end, const wxString& moveTo,
                                const wxString& lineTo, const wxString& select);

    // Opens a new file at path (replacing one that is there), or the
    // device when path names a serial port or a device: with the line
    // settings of the configuration's device when that is its port, else
    // 9600 baud, 8 data bits, no parity, XON/XOFF. `scale` applies the
    // configuration's factors to every coordinate. A path that does not
    // fit a port record (DEVICEPORT::Fits) is refused.
    bool Open(const PLOTTERCONFIG& config, const wxString& path, const wxString& hpgl, const wxString& dmpl,
              bool scale);
    // Opens the device at a port, appending when it is a file.
    bool Open(const PLOTTERCONFIG& config, const DEVICEPORT& port, const wxString& hpgl, const wxString& dmpl,
              bool scale, const std::atomic<bool>* cancel);

    // The bytes as they are.
    bool SendData(const void* data, int count, const std::atomic<bool>* cancel = nullptr);
    // The text's bytes (GBK).
    bool SendData(const wxString& text, const std::atomic<bool>* cancel = nullptr);
    bool Begin(const std::atomic<bool>* cancel = nullptr);
    bool End(const std::atomic<bool>* cancel = nullptr);
    bool SelectPen(int pen, const std::atomic<bool>* cancel = nullptr);
    bool MoveToDPI(int x, int y, const std::atomic<bool>* cancel = nullptr);
    bool LineToDPI(int x, int y, const std::atomic<bool>* cancel = nullptr);
    // Sends what is buffered; false when the device failed, was cancelled
    // or takes nothing for timeoutMs (-1: no limit).
    bool Flush(const std::atomic<bool>* cancel = nullptr, int timeoutMs = -1);
    // Flushes and closes. False when anything could not be written or the
    // file not be closed; then the output is not whole.
    bool Close();

    // Ends a cancelled job: drops what is not yet sent, sends the end
    // command when the device takes it within two seconds (so that a pen
    // is lifted) and closes.
    bool Abort();

    bool IsOpen() const;
    bool Failed() const { return m_failed; }
    // What went wrong, in the user's language, for messages.
    wxString GetError() const;
    const PLOTTERCONFIG& GetConfig() const { return m_config; }
    const PLOTCOMMANDS& GetCommands() const { return m_commands; }

private:
    bool Start(const PLOTTERCONFIG& config, const wxString& hpgl, const wxString& dmpl, bool scale);
    bool Put(const std::string& bytes, const std::atomic<bool>* cancel);
    bool Point(const std::string& command, int x, int y, const std::atomic<bool>* cancel);

    std::unique_ptr<CDeviceLink> m_link;
    PLOTTERCONFIG m_config;
    PLOTCOMMANDS m_commands;
    bool m_scale = false;
    bool m_failed = false;
    std::string m_buffer;
    std::string m_error;
};
