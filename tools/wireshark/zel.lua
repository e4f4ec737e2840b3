-- Wireshark dissector for ZEL reader frames in captures written by zelctl --pcap and the setup
-- window's traffic monitor ("Save as..." .pcap).
--
-- Link type USER0 (DLT 147). Each packet is one frame, or one run of bytes that never became a
-- frame, behind a two-byte pseudo-header:
--   byte 0  flags: bit 0 set = received from the reader, clear = sent to the reader;
--                  bit 1 set = stray bytes (no frame);
--                  bit 2 set = a whole frame that answered no request (late, repeated,
--                  another reader's)
--   byte 1  bus: 0 for the first port of the run, 1 for the second, ...
-- Then the bytes as they went over the line. A frame is
--   A3 A4 | reserved | reader | command | length (2, big-endian) | payload | XOR | E3 E4
-- with the XOR taken over reserved .. the last payload byte.
--
-- Use: tshark -X lua_script:zel.lua -r capture.pcap
--      or copy it to ~/.local/lib/wireshark/plugins/ for Wireshark.

local zel = Proto("zel", "ZEL reader protocol")

local commands = {
    [0x88] = "PingT",
    [0x49] = "Ping",
    [0xF0] = "ReadParams",
    [0xF1] = "WriteParams",
    [0x35] = "SetReaderNo",
    [0xF2] = "AutoExposure",
}

-- The nineteen settings of the parameter block (layout type 2): name and byte offset of the
-- little-endian word. Kept in step with protocol/ParamTable.h (a test compares them).
local settings = {
    {"USING_MASTER_AUTHENICATION", 2},
    {"SECURITY_LEVEL", 6},
    {"USING_RELAY", 8},
    {"COMM_SPEED", 10},
    {"EXP_BRIGHTNESS", 12},
    {"EXP_GAIN", 16},
    {"SECURITY_LEVEL_IDENTIFY", 18},
    {"WIEGAND_FORMAT", 20},
    {"WIEGAND_SITE_CODE", 22},
    {"REGISTER_QUALITY", 24},
    {"VERIFY_QUALITY", 26},
    {"EXP_CONTRAST", 28},
    {"AUTO_IDENTIFY_RELAY_TIME", 30},
    {"USING_CHECKSUM", 34},
    {"USING_HIGH_SECURITY", 36},
    {"SMART_CAPTURE", 38},
    {"USING_DIFF_FP_REGISTER", 40},
    {"QUALITY_FEEDBACK", 42},
    {"IDENTIRY_RANGE", 44},
}

local PARAMS_SIZE = 64
local SCAN_SIZE = 8
local FRAME_OVERHEAD = 10

local f = {
    flags = ProtoField.uint8("zel.flags", "Flags", base.HEX),
    direction = ProtoField.string("zel.direction", "Direction"),
    stray = ProtoField.bool("zel.stray", "Stray bytes"),
    late = ProtoField.bool("zel.late", "Answered no request (late, repeated or another reader's)"),
    bus = ProtoField.uint8("zel.bus", "Bus", base.DEC),
    header = ProtoField.bytes("zel.header", "Header", base.SPACE),
    reserved = ProtoField.uint8("zel.reserved", "Reserved", base.HEX),
    reader = ProtoField.uint8("zel.reader", "Reader", base.DEC),
    command = ProtoField.uint8("zel.command", "Command", base.HEX, commands),
    command_name = ProtoField.string("zel.command_name", "Command name"),
    length = ProtoField.uint16("zel.length", "Length", base.DEC),
    payload = ProtoField.bytes("zel.payload", "Payload", base.SPACE),
    checksum = ProtoField.uint8("zel.checksum", "Checksum", base.HEX),
    checksum_ok = ProtoField.bool("zel.checksum_ok", "Checksum good"),
    trailer = ProtoField.bytes("zel.trailer", "Trailer", base.SPACE),
    layout = ProtoField.uint16("zel.layout", "Layout type", base.DEC),
    brightness = ProtoField.uint16("zel.scan.EXP_BRIGHTNESS", "EXP_BRIGHTNESS found", base.DEC),
    gain = ProtoField.uint16("zel.scan.EXP_GAIN", "EXP_GAIN found", base.DEC),
    new_reader = ProtoField.uint32("zel.new_reader", "New reader number", base.DEC),
    result = ProtoField.uint8("zel.result", "Result", base.HEX, {[0xFF] = "accepted"}),
}
local setting_fields = {}
for _, s in ipairs(settings) do
    setting_fields[s[1]] = ProtoField.uint16("zel.param." .. s[1], s[1], base.DEC)
end

local e_bad_checksum = ProtoExpert.new("zel.bad_checksum", "Checksum mismatch",
    expert.group.CHECKSUM, expert.severity.ERROR)
local e_bad_length = ProtoExpert.new("zel.bad_length",
    "Length field disagrees with the frame's size", expert.group.MALFORMED, expert.severity.ERROR)
local e_bad_marks = ProtoExpert.new("zel.bad_marks", "Header or trailer missing",
    expert.group.MALFORMED, expert.severity.ERROR)
local e_stray = ProtoExpert.new("zel.stray_bytes", "Bytes that never became a frame",
    expert.group.PROTOCOL, expert.severity.WARN)
local e_late = ProtoExpert.new("zel.late_frame",
    "A frame that answered no request: late, repeated or another reader's",
    expert.group.SEQUENCE, expert.severity.WARN)

local all = {}
for _, v in pairs(f) do all[#all + 1] = v end
for _, v in pairs(setting_fields) do all[#all + 1] = v end
zel.fields = all
zel.experts = {e_bad_checksum, e_bad_length, e_bad_marks, e_stray, e_late}

local function add_params(tree, range)
    local sub = tree:add(zel, range, "Parameter block")
    sub:add_le(f.layout, range(0, 2))
    for _, s in ipairs(settings) do
        sub:add_le(setting_fields[s[1]], range(s[2], 2))
    end
end

local function add_scan(tree, range)
    local sub = tree:add(zel, range, "Scan block")
    sub:add_le(f.layout, range(0, 2))
    sub:add_le(f.brightness, range(2, 2))
    sub:add_le(f.gain, range(6, 2))
end

-- The payload by command and direction: what each side carries.
local function add_payload(tree, range, command, received)
    local n = range:len()
    tree:add(f.payload, range)
    if (command == 0xF0 and received) or (command == 0xF1 and not received) then
        if n >= PARAMS_SIZE then add_params(tree, range(0, PARAMS_SIZE)) end
    elseif command == 0xF2 and received then
        if n >= SCAN_SIZE then add_scan(tree, range(0, SCAN_SIZE)) end
    elseif command == 0x35 and not received then
        local number = range(0, math.min(n, 4))
        tree:add(f.new_reader, number, number:le_uint())
    elseif (command == 0xF1 or command == 0x35) and received then
        tree:add(f.result, range(0, 1))
    end
end

function zel.dissector(tvb, pinfo, root)
    if tvb:len() < 2 then return 0 end
    pinfo.cols.protocol = "ZEL"
    local flags = tvb(0, 1):uint()
    local received = bit.band(flags, 1) ~= 0
    local stray = bit.band(flags, 2) ~= 0
    local late = bit.band(flags, 4) ~= 0
    local tree = root:add(zel, tvb())
    tree:add(f.flags, tvb(0, 1))
    tree:add(f.direction, tvb(0, 1), received and "received" or "sent")
    tree:add(f.stray, tvb(0, 1), stray)
    tree:add(f.late, tvb(0, 1), late)
    tree:add(f.bus, tvb(1, 1))
    local arrow = received and "<-" or "->"
    local size = tvb:len() - 2

    if stray or size < FRAME_OVERHEAD then
        tree:add_proto_expert_info(e_stray)
        pinfo.cols.info = string.format("%s stray, %d bytes", arrow, size)
        return tvb:len()
    end

    if late then
        tree:add_proto_expert_info(e_late)
    end
    local data = tvb(2, size)
    tree:add(f.header, data(0, 2))
    if data(0, 2):uint() ~= 0xA3A4 or data(size - 2, 2):uint() ~= 0xE3E4 then
        tree:add_proto_expert_info(e_bad_marks)
    end
    tree:add(f.reserved, data(2, 1))
    tree:add(f.reader, data(3, 1))
    local command = data(4, 1):uint()
    tree:add(f.command, data(4, 1))
    local name = commands[command] or string.format("0x%02X", command)
    tree:add(f.command_name, data(4, 1), name)
    local length = data(5, 2):uint()
    local length_item = tree:add(f.length, data(5, 2))
    -- The payload is what lies between the fixed fields and the checksum, whatever the
    -- length field says.
    local payload_len = size - FRAME_OVERHEAD
    if length ~= payload_len then
        length_item:add_proto_expert_info(e_bad_length,
            string.format("Length field says %d, the frame carries %d", length, payload_len))
    end
    if payload_len > 0 then
        add_payload(tree, data(7, payload_len), command, received)
    end
    local sum = 0
    for i = 2, 6 + payload_len do
        sum = bit.bxor(sum, data(i, 1):uint())
    end
    local checksum = data(7 + payload_len, 1):uint()
    local checksum_item = tree:add(f.checksum, data(7 + payload_len, 1))
    tree:add(f.checksum_ok, data(7 + payload_len, 1), sum == checksum)
    if sum ~= checksum then
        checksum_item:add_proto_expert_info(e_bad_checksum,
            string.format("Checksum 0x%02X, expected 0x%02X", checksum, sum))
    end
    tree:add(f.trailer, data(size - 2, 2))

    local info = string.format("%s reader %d %s len %d", arrow, data(3, 1):uint(), name, length)
    if sum ~= checksum then info = info .. " [bad checksum]" end
    if length ~= payload_len then info = info .. " [bad length]" end
    if late then info = info .. " [late]" end
    pinfo.cols.info = info
    return tvb:len()
end

local encaps = wtap_encaps or wtap
DissectorTable.get("wtap_encap"):add(encaps.USER0, zel)
