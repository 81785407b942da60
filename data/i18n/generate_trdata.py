#!/usr/bin/env python3
"""Writes each window's stored translation data (<WindowClass>.trdata) beside this script.

The files are the binary form the program reads at start: UTF-16LE without a byte-order mark; per list a
header line "<category>_Unicode", then one line "key U+0001 English U+0001 Russian U+0001" per entry;
every line ended by CR LF. They are compiled into the program; this script is their editable source.
Run it after changing a text here:  python3 data/i18n/generate_trdata.py
"""

import os
import sys

DELIM = "\x01"

# Categories in stored order; the secondary windows' component has no DlgsCaptions and no Locales.
MAIN_CATEGORIES = ["stCaptions", "stHints", "stDisplayLabels", "stFonts", "stMultiLines", "stDlgsCaptions",
                   "stStrings", "stOtherStrings", "stLocales", "stCollections", "stCharSets"]
LINKED_CATEGORIES = [c for c in MAIN_CATEGORIES if c not in ("stDlgsCaptions", "stLocales")]


def comma_text(items):
    """A string list's comma text: items holding a blank, a control character, a comma or a quote are
    quoted, their quotes doubled; one empty item reads as two quotes."""
    if len(items) == 1 and items[0] == "":
        return '""'
    out = []
    for item in items:
        if any(c <= " " or c in ',"' for c in item):
            item = '"' + item.replace('"', '""') + '"'
        out.append(item)
    return ",".join(out)


def same(text):
    return (text, text)


def fonts_and_charsets(keys, courier=(), segoe=(), russian_both=()):
    fonts, charsets = [], []
    for key in keys:
        name = "Courier New" if key in courier else "Segoe UI" if key in segoe else "Tahoma"
        fonts.append((key, same(name)))
        charsets.append((key, same("RUSSIAN_CHARSET") if key in russian_both
                         else ("DEFAULT_CHARSET", "RUSSIAN_CHARSET")))
    return fonts, charsets


APP_STRINGS = [
    ('Thermometer: connected', 'Термометр: подключен'),  # 0
    ('Thermometer: not selected', 'Термометр: не выбран'),  # 1
    ('Record', 'Запись'),  # 2
    ('Stop', 'Стоп'),  # 3
    ('All measured data will be deleted. Proceed?', 'Все измеренные значения будут удалены. Продолжить?'),  # 4
    ('The channel settings will be changed. Proceed?', 'Настройки канала будут изменены. Продолжить?'),  # 5
    ('Click on the line graph: left button to get coordinates; right button to get statistics;', 'Клик по графику: левая кнопка для координат; правая кнопка для статистики;'),  # 6
    ('The string entered is not a number', 'Введенная строка не является числом'),  # 7
    ('Insufficient data to calc coefficients', 'Недостаточно данных для расчета коэффициентов'),  # 8
    ('Failed to load calibration', 'Не удалось загрузить калибровку'),  # 9
    ('Failed to get module configuration. Waiting time expired', 'Не удалось получить конфигурацию модулей. Истек таймаут'),  # 10
    ('Failed to get module configuration. Request error: ', 'Не удалось получить конфигурацию модулей. Ошибка в запросе: '),  # 11
    ('Modules configuration not available. Re-connect the thermometer.', 'Отсутствует конфигурация модулей. Переподключите Vrx'),  # 12
    ('Data was modified. Save changes?', 'Днные были изменены. Сохранить изменения?'),  # 13
    ('Data not saved will be lost. Open the file anyway?', 'Не сохраненные данные будут потеряны. Все равно открыть файл?'),  # 14
    ('Failed to get identification info. Waiting time expired', 'Не удалось получить идентификационные сведения. Истек таймаут'),  # 15
    ('Failed to get identification info. Request error: ', 'Не удалось получить идентификационные сведения.Ошибка в запросе: '),  # 16
    ('Module', 'Модуль'),  # 17
    ('Sensor', 'Датчик'),  # 18
    ('Calc', 'Расчет'),  # 19
    ('Failed to get the channel settings. Waiting time expired', 'Не удалось получить параметры канала. Истек таймаут'),  # 20
    ('Failed to get the channel settings. Request error: ', 'Не удалось получить параметры канала. Ошибка в запросе: '),  # 21
    ('Measuring mode not defined', 'Не указан режим измерения'),  # 22
    ('Sensor type not defined', 'Не указан тип датчика'),  # 23
    ('The filter threshold value is incorrect. It must be a number greater than or equal to zero', 'Значение порога фильтра указано неверно. Это должно быть число большее, либо равное нулю'),  # 24
    ('The filter length value is incorrect. It must be a number in the range of 1 to 100', 'Значение глубины фильтра указано неверно. Это должно быть число в диапазоне [1, 100]'),  # 25
    ('One or more sensor coefficient values are not a number', 'Одно или несколько значений коэффициентов датчика не являются числом'),  # 26
    ('Conversion function not defined', 'Не указана функция пересчета'),  # 27
    ('Failed to write the channel settings. Waiting time expired', 'Не удалось записать параметры канала. Истек таймаут'),  # 28
    ('Failed to write the channel settings. Request error: ', 'Не удалось записать параметры канала. Ошибка в запросе: '),  # 29
    ("Failed to write the channel settings. 'Failed' code returned", "Не удалось записать параметры канала. Устройство вернуло код 'failed'"),  # 30
    ('Tcold value is not a number', 'Введенное значение Тск не является числом'),  # 31
    ('TEMF value is not a number', 'Введенное значение ТЭДС не является числом'),  # 32
    ('Temperature value is not a number', 'Введенное значение температуры не является числом'),  # 33
    ('Calculation failed. Waiting time expired', 'Не удалось выполнить расчет. Истек таймаут'),  # 34
    ('Calculation failed. Request error ', 'Не удалось выполнить расчет. Ошибка в запросе'),  # 35
    ('Failed to communicate with the thermometer. Re-connect the USB cable to the instrument.', 'Сбой связи с термометром. Переподключите кабель USB устройства.'),  # 36
    ('The operation failed.', 'Не удалось выполнить операцию.'),  # 37
    ('Failed to write the coefficients. Waiting time expired', 'Не удалось записать коэффициенты. Истек таймаут'),  # 38
    ('Failed to write the coefficients. Request error: ', 'Не удалось записать коэффициенты. Ошибка в запросе: '),  # 39
    ("Failed to write the coefficients. 'Failed' code returned", "Не удалось сохранить коэффициенты. Устройство вернуло код 'failed'"),  # 40
    ('Command buffer overflow. Increase the polling period to at least 2000 ms. ', 'Переполнение буфера команд. Увеличте период опроса  как минимум до 2000мс.'),  # 41
    ('Failed to safe file', 'Не удалось сохранить файл'),  # 42
    ('  (M copied to clipboard)', '  (M скопировано в буфер обмена)'),  # 43
    ('Success', 'Коэффициенты успешно записаны'),  # 44
    ('Sensor coefficients will be changed. Proceed?', 'Коэффициенты датчика будут изменены. Продолжить?'),  # 45
    ('Thermometer not connected', 'Термометр не подключен'),  # 46
    ('done with exit code: ', 'запись выполнена с кодом: '),  # 47
    ('The number of modules or their S/N in the thermometer and the file does not match. Proceed?', 'Количество и/или номера модулей в термометре и файле не совпадают. Продолжить?'),  # 48
    ('Delete calibration log entries in all modules?', 'Удалить записи журнала градуировки во всех модулях?'),  # 49
    ('Failed to export', 'Не удалось экспортировать файл'),  # 50
    ('Coefficients copied to clipboard', 'Коэффициенты скопированы в буфер'),  # 51
]

SENSORS_EN = ["none", "TC type А1", "TC type А2", "TC type А3", "TC type B", "TC type E", "TC type J",
              "TC type K", "TC type L", "TC type M", "TC type N", "TC type R", "TC type S", "TC type T",
              "TC type AuPt", "TC type PtPd", "Std B", "Std S", "Pt", "Cu", "Ni", "SPRT", "NTC"]
SENSORS_RU = ["нет", "ТП А1", "ТП А2", "ТП А3", "ТП B", "ТП E", "ТП J", "ТП K", "ТП L", "ТП M", "ТП N",
              "ТП R", "ТП S", "ТП T", "ТП AuPt", "ТП PtPd", "ТП ППО", "ТП ПРО", "TCП", "TCМ", "TCН", "ЭTC",
              "термистор NTC"]
TC_NAMES = ["А1", "А2", "А3", "B", "E", "J", "K", "L", "M", "N", "R", "S", "T", "AuPt", "PtPd"]

DIALOG_WORDS = [("Warning", "Warning"), ("Error", "Error"), ("Information", "Information"),
                ("Confirm", "Confirm"), ("Yes", "&Yes"), ("No", "&No"), ("OK", "OK"), ("Cancel", "Cancel"),
                ("Abort", "&Abort"), ("Retry", "&Retry"), ("Ignore", "&Ignore"), ("All", "&All"),
                ("No To All", "N&o to All"), ("Yes To All", "Yes to &All"), ("Help", "&Help")]

MAIN_FONT_KEYS = ["TMainFrm", "StatusBar", "Tabs", "stYScale", "cbYAuto", "GGrid", "Memo", "OptionsTab",
                  "TabControl", "StaticText1", "cbModuleChannel", "gbChannelSettings", "cbMeasMode", "cbSensor",
                  "GroupBox10", "ReadFParamBtn", "WriteFParamBtn", "stMeasMode", "stSensor", "ReadOptionsBtn",
                  "WriteOptionsBtn", "ClbLogMemo", "edConsole", "LogMemo", "NotesMemo"]
MAIN_MEMOS = ("Memo", "ClbLogMemo", "edConsole", "LogMemo", "NotesMemo")
MAIN_FONTS, MAIN_CHARSETS = fonts_and_charsets(MAIN_FONT_KEYS, courier=MAIN_MEMOS, segoe=("StatusBar",),
                                               russian_both=("GGrid",) + MAIN_MEMOS)

VRX_FILTER = ("Application files (*.vrx)|*.vrx|All files (*.*)|*.*",
              "Файлы приложения (*.vrx)|*.vrx|Все файлы (*.*)|*.*")

WRITE_COEF_CAPTIONS = [
    ("GroupBox1", ("Write coefficients", "Запись коэффициентов")),
    ("StaticText1", ("Module.Channel", "Модуль.Канал")),
    ("stDot", same(".")),
    ("WriteCoefBtn", ("Write", "Записать")),
    ("ToolBar1", same("ToolBar1")),
    ("SaveBtn", ("Save", "Сохранить")),
    ("ToolButton1", same("ToolButton1")),
    ("CalcBtn", ("Calculate", "Рассчитать")),
    ("ErrorBtn", ("Error", "Погрешность")),
    ("SaveAction", ("Save", "Сохранить")),
    ("OpenAction", ("Open", "Открыть")),
]
CALC_HINTS = [
    ("CalcBtn", ("Calculate coefficients and errors", "Рассчитать коэффициенты и погрешности")),
    ("ErrorBtn", ("Calculate errors only", "Рассчитать только погрешности")),
]
MODULE_LISTS = [
    ("cbMod.Items", same(comma_text(["I", "II", "III", "IV"]))),
    ("cbCnl.Items", same(comma_text(["1", "2", "3"]))),
]


def calc_fonts(window):
    return fonts_and_charsets([window, "Grid", "StatusBar"], segoe=("StatusBar",))


def calibration_files(ext):
    return [
        ("SaveDlg.Filter", (f"Calibration files (*.{ext})|*.{ext}|All files (*.*)|*.*",
                            f"Файлы градуировки (*.{ext})|*.{ext}|Все файлы (*.*)|*.*")),
        ("SaveDlg.Title", ("Save calibration file", "Сохранение градуировки")),
        ("OpenDlg.Filter", (f"Calibration files (*.{ext})|*.{ext}|All files (*.*)|*.*",
                            f"Файлы градуировки (*.{ext})|*.{ext}|Все файлы (*.*)|*.*")),
        ("OpenDlg.Title", ("Open calibration file", "Открытие градуировки")),
    ]


FIT_STRINGS = [("IDS_1", ("T reference", "T эталон")), ("IDS_2", ("Ohm", "Ом"))]

WINDOWS = {
    "TMainFrm": {
        "stCaptions": [
            ("TMainFrm", same("Vexoplot v7.8.6")),
            ("GraphTab", ("Plot", "График")),
            ("RecordBtn", ("Record", "Запись")),
            ("ClearBtn", ("Clear", "Очистить")),
            ("stYScale", same("1000")),
            ("cbYAuto", ("Auto", "Авто")),
            ("FrameBtn", ("Frame", "Интервал")),
            ("cbXAuto", ("Whole record", "Вся запись")),
            ("LeftPanel", ("Channels", "Каналы")),
            ("Table", ("Table", "Таблица")),
            ("OptionsTab", ("Measuring modules", "Измерительные модули")),
            ("StaticText1", ("Channel", "Канал")),
            ("gbChannelSettings", ("Channel settings", "Настройки канала")),
            ("GroupBox10", ("Filtering", "Фильтрация")),
            ("StaticText13", ("Length", "Глубина")),
            ("StaticText14", ("Threshold", "Порог")),
            ("ReadFParamBtn", ("Read from instrument", "Прочитать из прибора")),
            ("WriteFParamBtn", ("Write to instrument", "Записать в прибор")),
            ("stMeasMode", ("Mode", "Режим")),
            ("stSensor", ("Sensor", "Датчик")),
            ("ReadOptionsBtn", ("Read from instrument", "Прочитать из прибора")),
            ("WriteOptionsBtn", ("Write to instrument", "Записать в прибор")),
            ("StaticText16", ("Sensor coefficients", "Коэффициенты датчика")),
            ("SetStdCoefBtn", ("Set default values", "Значения по умолчанию")),
            ("ProgressPnl", ("Please wait...", "Подождите...")),
            ("ClbLogTab", ("Calibration log", "Журнал градуировки")),
            ("GroupBox1", ("Calibration log", "Журнал градуировки")),
            ("ClbLogDeleteBtn", ("Delete", "Удалить")),
            ("ClbLogReadBtn", ("Read", "Прочитать")),
            ("GroupBox2", ("Calibration coefficients", "Градуировочные коэффициенты")),
            ("ClbCoefReadBtn", ("Read to file", "Прочитать в файл")),
            ("ClbCoefWriteBtn", ("Write from file", "Записать из файла")),
            ("ConsoleTab", ("Console", "Консоль")),
            ("LogTab", ("Log", "Лог")),
            ("ToolBar1", same("ToolBar1")),
            ("SaveGraphBtn", ("Save", "Сохранить")),
            ("ExportCSVBtn", ("Export to CSV", "Экспорт в CSV")),
            ("SettingsBtn", ("Settings", "Настройки")),
            ("ToolButton5", ("Print", "Печать")),
            ("AdaptersBtn", ("Thermometers", "Термометры")),
            ("ToolButton2", ("Open", "Открыть")),
            ("ToolsBtn", ("Tools", "Инструменты")),
            ("OpenAction", ("Open", "Открыть")),
            ("SaveAction", ("Save", "Сохранить")),
            ("PrintAction", ("Print", "Печать")),
            ("CopyAction", ("Copy", "Копировать")),
            ("ExportAction", ("Export", "Экспорт")),
            ("FramePopupItem", ("5 minutes", "5 минут")),
            ("N151", ("15 minutes", "15 минут")),
            ("N301", ("30 minutes", "30 минут")),
            ("N11", ("1 hour", "1 час")),
            ("N21", ("2 hours", "2 часа")),
            ("CalcKVDBtn", ("PRTD calibration (CvD)", "Градуировка ТС (КВД)")),
            ("CalcPolyBtn", ("PRTD calibration (Polynomial)", "Градуировка ТС (полином)")),
            ("CalcTempTC", ("TEMF and temperature calc for TC", "Расчет ТЭДС и температуры для ТП")),
            ("CalcTempRtd", ("Temperature calc for RTD", "Расчет температуры для ТС")),
        ],
        "stHints": [
            ("stYScale", ("Y scale", "Масштаб по Y")),
            ("cbYAuto", ("Automatic Y scale", "Автоматический масштаб по Y")),
            ("TrackBar", ("Y scale", "Масштаб по Y")),
            ("ExpanderBtn", ("Show or hide the channel table", "Показать или скрыть таблицу каналов")),
            ("cbXAuto", ("Show the whole record", "Показать всю запись")),
            ("edFilterLevel", ("Filter threshold, [mV or Ohm]", "Порог фильтра, [мВ или Ом]")),
            ("edFilterSize", ("Filter length, [1, 100]", "Глубина фильтра, [1, 100]")),
            ("ClbLogDeleteBtn", ("Delete calibration log entries in all modules",
                                 "Удалить записи журнала градуировки во всех модулях")),
            ("ClbLogReadBtn", ("Read the calibration log of all modules",
                               "Прочитать журнал градуировки всех модулей")),
            ("ClbCoefReadBtn", ("Save the calibration coefficients of all modules to a file",
                                "Сохранить градуировочные коэффициенты всех модулей в файл")),
            ("ClbCoefWriteBtn", ("Write calibration coefficients from a file to the modules",
                                 "Записать градуировочные коэффициенты из файла в модули")),
            ("edConsole", ("Instrument command console", "Консоль команд прибора")),
            ("SaveGraphBtn", ("Save plot", "Сохранить графики")),
            ("ExportCSVBtn", ("Export to CSV", "Экспорт в CSV")),
            ("SettingsBtn", ("Program settings", "Настройки программы")),
            ("AdaptersBtn", ("Connected thermometers", "Подключенные термометры")),
            ("ToolsBtn", ("Calculation tools", "Инструменты расчета")),
            ("OpenAction", ("Open plot", "Открыть графики")),
            ("SaveAction", ("Save plot", "Сохранить графики")),
            ("PrintAction", ("Print plot", "Печать графиков")),
            ("CopyAction", ("Copy plot to clipboard", "Копировать графики в буфер обмена")),
            ("RecordBtn", ("Start or stop recording", "Начать или остановить запись")),
            ("NotesMemo", ("Notes", "Заметки")),
        ],
        "stFonts": MAIN_FONTS,
        "stMultiLines": [
            ("cbModuleChannel.Items", same(comma_text(["1", "2", "3"]))),
            ("cbMeasMode.Items", same(comma_text(["U", "R1.0", "R0.1"]))),
            ("cbSensor.Items", (comma_text(SENSORS_EN), comma_text(SENSORS_RU))),
            ("SensorView.Strings", same("")),
            ("SensorView.TitleCaptions", (comma_text(["Parameter", "Value"]), comma_text(["Параметр", "Значение"]))),
            ("AppStrings.Lines", (comma_text([e for e, _ in APP_STRINGS]), comma_text([r for _, r in APP_STRINGS]))),
        ],
        "stDlgsCaptions": [(key, same(text)) for key, text in DIALOG_WORDS],
        "stStrings": [
            ("IDS_107", ("Log is empty", "журнал пуст")),
            ("IDS_108", ("Log entries have been deleted with exit code: ", "Записи в журнале удалены с кодом: ")),
            ("IDS_110", ("Calibration coefficients", "Градуировочные коэффициенты")),
            ("IDS_111", ("Log entries deleting", "Удаление записей журнала")),
            ("IDS_112", ("Calibration coefficients reading", "Чтение градуировочных коэффициентов")),
            ("IDS_113", ("Calibration coefficients writing", "Запись градуировочных коэффициентов")),
            ("IDS_25", ("Polling", "Опрос")),
            ("IDS_26", ("Color", "Цвет")),
            ("IDS_27", ("Visibility", "Видимость")),
            ("IDS_28", ("Tracking", "Захват")),
            ("IDS_29", ("Result", "Значение")),
            ("IDS_33", ("25P", "25П")),
            ("IDS_34", ("50P", "50П")),
            ("IDS_35", ("100P", "100П")),
            ("IDS_36", ("200P", "200П")),
            ("IDS_37", ("500P", "500П")),
            ("IDS_38", ("1000P", "1000П")),
            ("IDS_46", ("50C", "50М")),
            ("IDS_47", ("100C", "100М")),
            ("IDS_48", ("500C", "500М")),
            ("IDS_49", ("1000C", "1000М")),
            ("IDS_50", ("50N", "50H")),
            ("IDS_51", ("100N", "100H")),
            ("IDS_52", ("500N", "500H")),
            ("IDS_53", ("1000N", "1000H")),
            ("IDS_57", same("DetailLog")),
            ("IDS_68", ("File format error. Line ", "Ошибка в формате файла. Строка ")),
            ("IDS_69", ("The plot is not loaded. Error code: ", "Графики не загружены. Код ошибки: ")),
            ("IDS_0", ("10P", "10П")),
        ],
        "stOtherStrings": [
            ("cbModuleChannel.Text", same("1")),
            ("OpenDlg.Filter", VRX_FILTER),
            ("OpenDlg.Title", ("Plot open", "Открытие графиков")),
            ("SaveDlg.Filter", VRX_FILTER),
            ("SaveDlg.Title", ("Plot save", "Сохранение графиков")),
            ("HidController.Version", same("1.0.35")),
            ("ExportDlg.Filter", ("Files (*.csv)|*.csv|All files (*.*)|*.*",
                                  "Файлы (*.csv)|*.csv|Все файлы (*.*)|*.*")),
            ("ExportDlg.Title", ("Plot export", "Экспорт графиков")),
            ("SaveAllCoefDlg.Filter", ("Text files (*.txt)|*.txt|All files (*.*)|*.*",
                                       "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*")),
            ("SaveAllCoefDlg.Title", ("Save file with calibration coefficients",
                                      "Сохранение градуировочных коэффициентов")),
            ("OpenAllCoefDlg.Filter", ("Text files (*.txt)|*.txt|All files (*.*)|*.*",
                                       "Текстовые файлы (*.*)|*.txt|Все файлы (*.*)|*.*")),
            ("OpenAllCoefDlg.Title", ("Open file with calibration coefficients",
                                      "Открытие файла с градуировочными коэффициентами")),
        ],
        "stCharSets": MAIN_CHARSETS,
    },
    "TCalcFrm": {
        "stCaptions": [
            ("TCalcFrm", ("CvD coefficients calculation", "Расчет индивидуальных коэффициентов КВД")),
            ("gbDataSrc", ("Initial data is", "Исходные данные")),
            ("rbTemp", ("Temperature", "Температура")),
            ("rbResist", ("Resistance", "Сопротивление")),
            ("gbOldCoef", ("Initial coefficients", "Исходные коэффициенты")),
            ("StaticText2", same("R0 = ")),
            ("StaticText3", same("A = ")),
            ("StaticText4", same("B = ")),
            ("StaticText5", same("C = ")),
            ("GroupBox2", ("Calculated coefficients", "Рассчитанные коэффициенты")),
            ("StaticText6", same("R0 = ")),
            ("StaticText7", same("A = ")),
            ("StaticText8", same("B = ")),
            ("StaticText9", same("C = ")),
        ] + WRITE_COEF_CAPTIONS,
        "stHints": [(edit, ("Needed if the initial data is temperature",
                            "Необходимы, если исходные данные - температура"))
                    for edit in ("edOldR0", "edOldA", "edOldB", "edOldC")] + CALC_HINTS,
        "stFonts": calc_fonts("TCalcFrm")[0],
        "stMultiLines": MODULE_LISTS,
        "stStrings": [("IDS_0", ("CvD coefficients calculation", "Расчет индивидуальных коэффициентов КВД"))]
                     + FIT_STRINGS + [("IDS_3", ("|Δmax| = %1.3f in line %d", "|Δmax| = %1.3f в строке %d"))],
        "stOtherStrings": [("cbMod.Text", same("I")), ("cbCnl.Text", same("1"))] + calibration_files("clb"),
        "stCharSets": calc_fonts("TCalcFrm")[1],
    },
    "TCalcPolyFrm": {
        "stCaptions": [
            ("TCalcPolyFrm", ("Polynomial coefficients calculation", "Расчет индивидуальных коэффициентов полинома")),
            ("GroupBox2", ("Coefficients", "Коэффициенты")),
        ] + WRITE_COEF_CAPTIONS,
        "stHints": [("SaveBtn", ("Save calibration", "Сохранить градуировку"))] + CALC_HINTS,
        "stFonts": calc_fonts("TCalcPolyFrm")[0],
        "stMultiLines": MODULE_LISTS,
        "stStrings": [("IDS_0", ("Polynomial coefficients calculation",
                                 "Расчет индивидуальных коэффициентов полинома"))]
                     + FIT_STRINGS + [("IDS_4", ("|Δmax| = %1.3f in line %d", "|Δmax| = %1.3f в строке %d"))],
        "stOtherStrings": [("cbMod.Text", same("I")), ("cbCnl.Text", same("1"))] + calibration_files("clbp"),
        "stCharSets": calc_fonts("TCalcPolyFrm")[1],
    },
    "TCalcRtdFrm": {
        "stCaptions": [
            ("TCalcRtdFrm", ("RTD temperature calculation by the connected thermometer",
                             "Вычисление температуры ТС, подключенным термометром")),
            ("StaticText4", ("Equation", "Уравнение")),
            ("StaticText7", ("Module", "Модуль")),
            ("StaticText8", ("Result", "Результат")),
            ("gbFactors", ("Coefficients", "Коэффициенты")),
            ("CalcTempBtn", ("Calculate", "Рассчитать")),
        ],
        "stHints": [
            ("Grid", ("Equation coefficients", "Коэффициенты уравнения")),
            ("edRx", ("Enter RTD resistance", "Введите сопротивление ТС")),
            ("edTemp", ("Calculated RTD temperature", "Рассчитанная температура ТС")),
        ],
        "stFonts": fonts_and_charsets(["TCalcRtdFrm", "Grid"])[0],
        "stMultiLines": [("cbTFunction.Items", (comma_text(["CvD", "ITS-90", "Polynomial"]),
                                                comma_text(["КВД", "МТШ-90", "Полином"])))],
        "stStrings": [
            ("IDS_8", ("The coefficient value in string '%s' is not a number",
                       "Значение коэффициента в строке '%s' не является числом")),
            ("IDS_9", ("Resistance value is not a number", "Значение сопротивления не является числом")),
        ],
        "stOtherStrings": [("cbTFunction.Text", ("CvD", "КВД"))],
        "stCharSets": fonts_and_charsets(["TCalcRtdFrm", "Grid"])[1],
    },
    "TCalcTCFrm": {
        "stCaptions": [
            ("TCalcTCFrm", ("Tcouple TEMF and temperature calculation by the connected thermometer",
                            "Вычисление температуры и ТЭДС термопар, подключенным термометром")),
            ("stTCouple", ("Thermocouple", "Термопара")),
            ("CalcTempBtn", ("Calculate ", "Рассчитать ")),
            ("StaticText1", ("Tcold, °C", "Тск, °C")),
            ("StaticText2", ("TEMF, mV", "ТЭДС, мВ")),
            ("StaticText5", ("T, °C", "T, °C")),
            ("CalcEmfBtn", ("Calculate ", "Рассчитать ")),
            ("StaticText3", ("T, °C", "T, °C")),
            ("StaticText6", ("TEMF, mV", "ТЭДС, мВ")),
            ("StaticText7", ("Module", "Модуль")),
            ("StaticText8", ("Temperature from TEMF and TEMF from temperature",
                             "Температура по ТЭДС и ТЭДС по температуре")),
        ],
        "stHints": [],
        "stFonts": fonts_and_charsets(["TCalcTCFrm"])[0],
        "stMultiLines": [("cbTCouple.Items", (comma_text(["type " + n for n in TC_NAMES]), comma_text(TC_NAMES)))],
        "stStrings": [],
        "stOtherStrings": [
            ("cbTCouple.Text", ("type А1", "А1")),
            ("edEmf.Text", same("0.000")),
            ("edTCold.Text", same("0.0")),
            ("edCalcTemp.Text", same("0.00")),
            ("edTemp.Text", same("0.0")),
            ("edCalcEmf.Text", same("0.000")),
        ],
        "stCharSets": fonts_and_charsets(["TCalcTCFrm"])[1],
    },
    "TSettingsFrm": {
        "stCaptions": [
            ("TSettingsFrm", ("Settings", "Настройки программы")),
            ("Label1", ("Polling time, ms", "Период опроса, мс")),
            ("cbDetailLog", ("Detailed log", "Подробный лог")),
            ("cbLogging", ("Logging", "Вести лог")),
            ("OkBtn", same("OK")),
            ("CancelBtn", ("Cancel", "Отмена")),
            ("cbAutosave", ("Auto save every", "Автосохранение каждые")),
            ("Label2", ("minutes", "минут")),
        ],
        "stFonts": fonts_and_charsets(["TSettingsFrm"])[0],
        "stOtherStrings": [("edPollingTime.Text", same("1"))],
        "stCharSets": fonts_and_charsets(["TSettingsFrm"])[1],
    },
}


def translation_data(window, lists):
    categories = MAIN_CATEGORIES if window == "TMainFrm" else LINKED_CATEGORIES
    text = ""
    for category in categories:
        text += category + "_Unicode\r\n"
        for key, (english, russian) in lists.get(category, []):
            text += key + DELIM + english + DELIM + russian + DELIM + "\r\n"
    return text.encode("utf-16-le")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for window, lists in WINDOWS.items():
        data = translation_data(window, lists)
        path = os.path.join(folder, window + ".trdata")
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
        print(f"{window}.trdata: {len(data)} bytes")


if __name__ == "__main__":
    main()
