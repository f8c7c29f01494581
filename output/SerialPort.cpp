/*
 * Finds the serial ports under the sysfs tty folder, puts them in COM order and sets open lines
 * raw through termios. ListPorts keeps ttyS, ttyUSB and ttyACM entries, drops built-in ports
 * without a UART and sorts each kind by number. ResolveCom reads that list again on every call, so
 * COM numbers shift when ports come or go. The two root folders are shared state guarded by a
 * mutex, so SetRoots may change them while another thread lists.
 */
#include "output/SerialPort.h"

#include <dirent.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "output/DigitConfig.h"

namespace {
std::mutex g_rootsLock;
std::string g_sysRoot;
std::string g_devRoot;

// Copies both roots under the lock so the caller works on a matching pair; an empty root falls
// back to the system folder.
void Roots(std::string& sys, std::string& dev)
{
    std::lock_guard<std::mutex> lock(g_rootsLock);
    sys = g_sysRoot.empty() ? "/sys/class/tty" : g_sysRoot;
    dev = g_devRoot.empty() ? "/dev" : g_devRoot;
}

// The number after the prefix, or -1 when the name is not prefix + digits.
long NumberAfter(const std::string& name, const std::string& prefix)
{
    // At most six digits keep the number well inside long: "ttyUSB12" with prefix "ttyUSB" gives
    // 12, while "ttyUSB" alone or "ttyUSBa" gives -1.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.size() > prefix.size() + 6)
        return -1;
    long n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i)
    {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// A built-in port counts only with a UART behind it: the kernel lists
// ttyS0 to ttyS31 whatever the machine has, with type 0 for none.
bool HasUart(const std::string& sys, const std::string& name)
{
    std::ifstream in(sys + "/" + name + "/type");
    int type = 0;
    return in && (in >> type) && type != 0;
}

speed_t Speed(int baud)
{
    // An unlisted rate gives 0, which Configure takes as a refusal.
    switch (baud)
    {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
    }
}
} // namespace

bool CSerialPort::IsComName(const wxString& text, int* number)
{
    const wxString t = text.Upper();
    if (!t.StartsWith(wxS("COM")) || t.length() < 4 || t.length() > 5)
        return false;
    long n = 0;
    const wxString digits = t.Mid(3);
    for (wxString::const_iterator it = digits.begin(); it != digits.end(); ++it)
        if (*it < '0' || *it > '9')
            return false;
    // A leading zero is refused, so "COM07" does not name COM7; "com3" gives 3.
    if (!digits.ToLong(&n) || n < 1 || n > 15 || digits[0] == '0')
        return false;
    if (number)
        *number = int(n);
    return true;
}

std::vector<std::string> CSerialPort::ListPorts()
{
    std::string sys;
    std::string dev;
    Roots(sys, dev);
    const char* const kinds[] = {"ttyS", "ttyUSB", "ttyACM"};
    std::vector<std::vector<std::pair<long, std::string>>> found(3);
    if (DIR* d = opendir(sys.c_str()))
    {
        while (dirent* e = readdir(d))
        {
            const std::string name = e->d_name;
            for (int k = 0; k < 3; ++k)
            {
                const long n = NumberAfter(name, kinds[k]);
                if (n < 0 || (k == 0 && !HasUart(sys, name)))
                    continue;
                found[size_t(k)].emplace_back(n, name);
            }
        }
        closedir(d);
    }
    std::vector<std::string> ports;
    for (auto& kind : found)
    {
        // Pairs sort by number first, so ttyS10 follows ttyS2. With UARTs behind ttyS0 and ttyS1
        // and one ttyUSB0, COM3 is /dev/ttyUSB0.
        std::sort(kind.begin(), kind.end());
        for (const auto& p : kind)
            ports.push_back(dev + "/" + p.second);
    }
    return ports;
}

std::string CSerialPort::ResolveCom(int number)
{
    const std::vector<std::string> ports = ListPorts();
    if (number < 1 || size_t(number) > ports.size())
        return std::string();
    return ports[size_t(number - 1)];
}

bool CSerialPort::Configure(int fd, int baud, int dataBits, int parity, int stopBits, int flow)
{
    termios tio;
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    // CLOCAL ignores the modem status lines and CREAD turns the receiver on; the bits cleared next
    // are then set afresh from the arguments.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // Any data-bit count other than 7 gives 8.
    tio.c_cflag |= dataBits == 7 ? CS7 : CS8;
    if (parity == SERIAL_PARITY_ODD)
        tio.c_cflag |= PARENB | PARODD;
    else if (parity == SERIAL_PARITY_EVEN)
        tio.c_cflag |= PARENB;
    if (stopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (flow == SERIAL_FLOW_XONXOFF)
        tio.c_iflag |= IXON | IXOFF;
    else if (flow == SERIAL_FLOW_RTSCTS)
        tio.c_cflag |= CRTSCTS;
    // With both at 0, a read returns at once with whatever has arrived, possibly nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = Speed(baud);
    if (speed == 0 || cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0)
        return false;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

void CSerialPort::SetRoots(const std::string& sysClassTty, const std::string& dev)
{
    std::lock_guard<std::mutex> lock(g_rootsLock);
    g_sysRoot = sysClassTty;
    g_devRoot = dev;
}
