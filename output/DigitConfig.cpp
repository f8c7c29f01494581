/*
 * Fills every field of the tablet record with its defaults; port 1 is COM1.
 */
#include "output/DigitConfig.h"

void DIGITCONFIG::Init()
{
    m_nPort = 1;
    m_nBaud = 9600;
    m_nDataBits = 8;
    m_nParity = SERIAL_PARITY_NONE;
    m_nStopBits = 1;
    m_nFlow = SERIAL_FLOW_NONE;
    m_nResolution = 1000;
}
